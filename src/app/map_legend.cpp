/*
 * Draws the title above the map and the panel beside it, with a key that shows what this trace
 * contains. Sections decides which rows apply and pairs each text with a function that draws its
 * sample; Key draws those rows, and KeyRows returns their texts without drawing. Paint passes the
 * height reached by the key on to the event list, while the scale bar has a fixed place near the
 * bottom. The row conditions mirror what is drawn on the map, so a change to the drawing may need
 * a matching change in Sections.
 */
#include "app/map_legend.h"

#include <cairo.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>

#include "app/map_drawing.h"
#include "app/map_labels.h"
#include "app/map_minigames.h"
#include "app/map_moments.h"
#include "app/map_painter.h"
#include "app/map_palette.h"
#include "app/map_props.h"
#include "app/map_shapes.h"

namespace gw {

namespace {

// Distance from one baseline to the next in the key.
constexpr double kRow = 22;

void Text(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold,
          Color color = MapPalette::Ink()) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    Source(cr, color);
    cairo_show_text(cr, text.c_str());
}

// Takes y as a text baseline: the box runs from 11 above it to 3 below.
void Swatch(cairo_t* cr, double x, double y, Color fill, Color edge) {
    cairo_new_path(cr);
    cairo_rectangle(cr, x, y - 11, 30, 14);
    Source(cr, fill);
    cairo_fill_preserve(cr);
    Source(cr, edge);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// Gives the line shown for an event in the list. Kinds not handled here go to MomentText, and an
// empty result makes EventList skip the event.
std::string EventText(const RunTrace::Event& e) {
    if (e.kind == "spotted")
        return fmt::format("{} spots {}", e.npc, e.target.empty() ? "someone" : e.target);
    if (e.kind == "call") return e.npc.empty() ? "The Call" : "The Call by " + e.npc;
    if (e.kind == "arrival") return "Police arrival";
    if (e.kind == "death") return "Death";
    if (e.kind == "note") return e.target + " read";
    if (e.kind == "eliminated" || e.kind == "customer") return MinigameEventText(e);
    return MomentText(e);
}

// Whether some NPC's trail is drawn in the colour for "not recorded".
bool HasUnknownActivity(const RunTrace& trace) {
    // There are two ways to end up with that colour: a recorded activity that the palette maps to
    // it, or a cast member with a trail but no activity record. The names gathered in the first
    // loop settle the second case.
    std::set<std::string> known;
    for (const RunTrace::Activity& a : trace.activities) {
        if (MapPalette::Activity(a.activity) == MapPalette::Unknown()) return true;
        known.insert(a.npc);
    }
    for (const RunTrace::Npc& npc : MapPainter::FindCast(trace).npcs)
        if (!known.count(npc.name) && trace.trails.count(npc.path)) return true;
    return false;
}

}  // namespace

// Keeps references to the trace and the view, so both must outlive the legend.
MapLegend::MapLegend(cairo_t* cr, const RunTrace& trace, const MapView& view, double left, double width)
    : cr_(cr), trace_(trace), view_(view), left_(left), width_(width) {}

void MapLegend::Paint() {
    Title();
    cairo_new_path(cr_);
    cairo_rectangle(cr_, left_, 80, width_, kMapHeight - 100);
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_fill_preserve(cr_);
    cairo_set_source_rgb(cr_, 0.8, 0.8, 0.8);
    cairo_set_line_width(cr_, 1);
    cairo_stroke(cr_);
    // The first heading's baseline is 30 below the panel's top edge at 80. The key's end decides
    // where the events start, so a longer key leaves them less room.
    double y = Key(110);
    EventList(y + 14);
    ScaleBar(kMapHeight - 60);
}

void MapLegend::Title() {
    const RunTrace::Scene& scene = trace_.scene;
    // The pieces are joined in order: scene A followed by scene B, with seed 7 and a start at 12.5
    // s, reads "A → B — seed 7 — 12.5 to 30.0 s". When the start is zero, the end time stands
    // alone.
    std::string title = scene.given && !scene.name.empty() ? scene.name : "unnamed scene";
    for (const RunTrace::LaterScene& later : trace_.laterScenes)
        title += " \u2192 " + later.name;
    if (scene.given) title += fmt::format(" \u2014 seed {}", scene.seed);
    title += trace_.sceneStart > 0
                 ? fmt::format(" \u2014 {:.1f} to {:.1f} s", trace_.sceneStart, trace_.endTime)
                 : fmt::format(" \u2014 {:.1f} s", trace_.endTime);
    Text(cr_, title, 24, 44, 28, true);
    // Starts with the text that applies to any trace; the conditions below append their remarks to
    // the same line.
    std::string note =
        fmt::format("{} frames, seen from above: north (+z) up, +x to the right", trace_.frames);
    if (!trace_.ended) note += " \u2014 the trace has no end record: the run stopped early";
    if (scene.given && scene.geometry.empty() && scene.navmesh.empty())
        note += " \u2014 a scene without a level: what has no place of its own is drawn at the origin";
    if (trace_.events.size() > MapPainter::kDetailedEvents)
        note += fmt::format(" \u2014 labels and view cones for the first {} of {} events",
                            MapPainter::kDetailedEvents, trace_.events.size());
    Text(cr_, note, 24, 66, 14, false, {0.4f, 0.4f, 0.4f, 1});
}

// Builds the sections in the order they are shown, fills in the rows that apply and drops empty
// sections at the end. The samples are functions, so the key can be worked out without a drawing
// context.
std::vector<MapLegend::Section> MapLegend::Sections(const RunTrace& trace) {
    std::vector<Section> sections;
    // The returned function runs after Sections has ended, so it copies its colour and width
    // instead of referring to them.
    const auto line = [](Color color, double width) {
        return [color, width](cairo_t* cr, double x, double y) {
            StrokeLine(cr, x, y, x + 30, y, color, width);
        };
    };

    // Trails: the activities of the NPCs whose trails are there, the player's, their ends.
    const MapPainter::Cast cast = MapPainter::FindCast(trace);
    // An NPC standing still shows what it does as a dot, unless it stands calm.
    std::set<std::string> drawnNpcs, movingNpcs;
    for (const RunTrace::Npc& npc : cast.npcs) {
        const auto trail = trace.trails.find(npc.path);
        // A missing trail and an empty one count the same: that NPC has left nothing on the map to
        // explain.
        if (trail == trace.trails.end() || trail->second.empty()) continue;
        drawnNpcs.insert(npc.name);
        if (MapPainter::Moves(trail->second)) movingNpcs.insert(npc.name);
    }
    std::set<std::string> activities;
    // An NPC that stands still and is "calm" adds no row, while one that stands still and is
    // "hiding" does. An NPC that moves adds whatever it was recorded doing.
    for (const RunTrace::Activity& a : trace.activities)
        if (movingNpcs.count(a.npc) || (drawnNpcs.count(a.npc) && a.activity != "calm"))
            activities.insert(a.activity);
    // The count comes first because at() throws for a path that has no trail.
    const bool player = trace.trails.count(cast.player) && !trace.trails.at(cast.player).empty();
    Section trails{activities.empty() ? "Who went where" : "What each NPC was doing", {}};
    // Walking the palette's list instead of the set gives the rows a fixed order. An activity the
    // palette does not list gets no row of its own here.
    for (std::string_view activity : MapPalette::activities)
        if (activities.count(std::string(activity)))
            trails.rows.push_back({std::string(activity), line(MapPalette::Activity(activity), 4)});
    if (HasUnknownActivity(trace)) trails.rows.push_back({"not recorded", line(MapPalette::Unknown(), 4)});
    if (player) trails.rows.push_back({"the player", line(MapPalette::Player(), 5)});
    if (player || !drawnNpcs.empty()) {
        // Above kNamedNpcs the row speaks of the player's start and end alone and no longer
        // promises names.
        const bool crowd = cast.npcs.size() > MapPainter::kNamedNpcs;
        trails.rows.push_back({crowd ? "the player's start, end" : "start, end (names at the start)",
                               [](cairo_t* cr, double x, double y) {
                                   StartRing(cr, x + 6, y, MapPalette::Ink());
                                   EndDot(cr, x + 24, y, MapPalette::Ink());
                               }});
    }
    sections.push_back(std::move(trails));

    Section level{"The level", {}};
    const auto has = [&](bool ground) {
        return std::any_of(trace.scene.geometry.begin(), trace.scene.geometry.end(),
                           [&](const RunTrace::Geometry& g) { return MapPainter::IsGround(g) == ground; });
    };
    // Samples get the row's middle, which Key sets 5 above the baseline; adding 5 gives Swatch the
    // baseline it expects.
    const auto swatch = [](Color fill, Color edge) {
        return [fill, edge](cairo_t* cr, double x, double y) { Swatch(cr, x, y + 5, fill, edge); };
    };
    if (has(false))
        level.rows.push_back({"walls and buildings", swatch(MapPalette::Wall(), MapPalette::Wall())});
    if (has(true)) level.rows.push_back({"ground", swatch(MapPalette::Ground(), {0.7f, 0.7f, 0.7f, 1})});
    if (!trace.scene.navmesh.empty())
        level.rows.push_back(
            {"walkable (navigation mesh)", swatch(MapPalette::NavMesh(), MapPalette::NavMeshEdge())});
    // A path without waypoints does not bring up the row.
    if (std::any_of(trace.scene.paths.begin(), trace.scene.paths.end(),
                    [](const RunTrace::Path& p) { return !p.waypoints.empty(); })) {
        level.rows.push_back({"path and its waypoints", [](cairo_t* cr, double x, double y) {
                                  const double dash[] = {6, 4};
                                  cairo_set_dash(cr, dash, 2, 0);
                                  StrokeLine(cr, x, y, x + 30, y, MapPalette::PathLine(), 1.8);
                                  // The dash belongs to the context, so it is cleared here;
                                  // otherwise the dot and the rows after it would be drawn with
                                  // dashed strokes.
                                  cairo_set_dash(cr, nullptr, 0, 0);
                                  NumberedDot(cr, x + 15, y, 1);
                              }});
    }
    if (!trace.scene.hidingSpots.empty()) {
        level.rows.push_back({"hiding spot", [](cairo_t* cr, double x, double y) {
                                  HouseMarker(cr, x + 15, y, 8, MapPalette::Activity("hiding"));
                              }});
    }
    // Asks the same function that picks the triggers to draw, instead of looking at the scene's
    // list directly.
    if (!MapProps::DrawnTriggers(trace, cast).empty()) {
        level.rows.push_back({"trigger volume", [](cairo_t* cr, double x, double y) {
                                  const double dash[] = {5, 3};
                                  cairo_new_path(cr);
                                  cairo_rectangle(cr, x + 1, y - 6, 28, 12);
                                  cairo_set_dash(cr, dash, 2, 0);
                                  Source(cr, MapPalette::Trigger(), 0.9);
                                  cairo_set_line_width(cr, 1.6);
                                  cairo_stroke(cr);
                                  cairo_set_dash(cr, nullptr, 0, 0);
                              }});
    }
    sections.push_back(std::move(level));

    Section props{"What the player deals with", {}};
    std::set<std::string> kinds;
    for (const RunTrace::Prop& prop : trace.scene.props) {
        // insert reports false for a kind already seen, so ten props of one kind give one row.
        // Rows follow the order in which kinds first appear.
        if (!kinds.insert(prop.kind).second) continue;
        props.rows.push_back(
            {std::string(PropKindText(prop.kind)),
             [kind = prop.kind](cairo_t* cr, double x, double y) { PropMarker(cr, kind, x + 15, y, 7); }});
    }
    sections.push_back(std::move(props));

    Section checks{"Flee wall checks", {}};
    const struct {
        Color color;
        const char* text;
    } colours[] = {{Color::Green(), "away from the threat"},
                   {Color::Yellow(), "forward and to the sides"},
                   {Color::Blue(), "back"},
                   {Color::Red(), "the chosen flee point"}};
    // A check's kind is known by its line colour alone, compared exactly. A colour that differs
    // slightly from these four brings up no row.
    for (const auto& colour : colours) {
        if (std::any_of(trace.lines.begin(), trace.lines.end(),
                        [&](const RunTrace::Line& l) { return l.color == colour.color; }))
            checks.rows.push_back({colour.text, line(colour.color, 2)});
    }
    sections.push_back(std::move(checks));

    Section events{"Events", {}};
    const auto happened = [&](std::string_view kind) {
        return std::any_of(trace.events.begin(), trace.events.end(),
                           [&](const RunTrace::Event& e) { return e.kind == kind; });
    };
    if (happened("spotted")) {
        events.rows.push_back({"spotted, with the view cone", [](cairo_t* cr, double x, double y) {
                                   cairo_new_path(cr);
                                   cairo_move_to(cr, x + 4, y);
                                   // The arc joins on to the point at x + 4, which makes a wedge
                                   // 32 long that opens 0.3 radians, about 17 degrees, to either
                                   // side.
                                   cairo_arc(cr, x + 4, y, 32, -0.3, 0.3);
                                   cairo_close_path(cr);
                                   Source(cr, MapPalette::ViewCone(), 0.3);
                                   cairo_fill_preserve(cr);
                                   Source(cr, MapPalette::ViewCone(), 0.8);
                                   cairo_set_line_width(cr, 1);
                                   cairo_stroke(cr);
                                   EventMarker(cr, "spotted", x + 4, y, 6);
                               }});
    }
    // Rows appear in this table's order, not in the order of the events. The sample keeps the kind
    // as a pointer to a string literal, which stays valid after the table is gone.
    const struct {
        const char* kind;
        const char* text;
    } others[] = {{"call", "The Call (to the police)"},
                  {"arrival", "police arrival"},
                  {"death", "death"},
                  {"note", "a note read"},
                  {"accepted", "the code accepted"},
                  {"rejected", "an entry rejected"},
                  {"secret", "the secret code"},
                  {"talk", "a talk starts"},
                  {"talked", "a talk ends"},
                  {"loaded", "a scene loaded in place of the others"},
                  {"added", "a scene loaded beside the others"},
                  {"unloaded", "a scene unloaded"},
                  {"eliminated", "eliminated (bonk contract)"},
                  {"customer", "a customer's visit"},
                  {"spawned", "laid out by a spawner"}};
    for (const auto& other : others) {
        if (!happened(other.kind)) continue;
        events.rows.push_back({other.text, [kind = other.kind](cairo_t* cr, double x, double y) {
                                   EventMarker(cr, kind, x + 15, y, 7);
                               }});
    }
    sections.push_back(std::move(events));

    // Done last, so the code above can add its sections without checking them, and Key draws no
    // heading without rows.
    std::erase_if(sections, [](const Section& s) { return s.rows.empty(); });
    return sections;
}

// Uses the same sections as the drawn key, so its texts match the panel's; the sample functions
// are not called.
std::vector<std::string> MapLegend::KeyRows(const RunTrace& trace) {
    std::vector<std::string> rows;
    for (const Section& section : Sections(trace))
        for (const Row& row : section.rows)
            rows.push_back(section.heading + ": " + row.text);
    return rows;
}

// Takes the first heading's baseline and returns the one after the last row. From 110, one section
// with two rows puts the heading at 110 and the rows at 132 and 154; y then reaches 184, and
// taking off the closing gap of 8 returns 176.
double MapLegend::Key(double y) {
    const double x = left_ + 16, tx = left_ + 56;
    for (const Section& section : Sections(trace_)) {
        Text(cr_, section.heading, x, y, 15, true);
        y += kRow;
        for (const Row& row : section.rows) {
            row.sample(cr_, x, y - 5);
            Text(cr_, row.text, tx, y, 13.5, false);
            y += kRow;
        }
        y += 8;
    }
    return y - 8;
}

// Lists events in the trace's order until the room runs out. The heading waits for the first event
// that has a text, so a trace without one shows no heading.
double MapLegend::EventList(double y) {
    const double x = left_ + 16;
    // This is 1080, which is 60 above the scale bar. Lines are 19.8 apart, so a list that crosses
    // the limit puts its ellipsis less than 20 below it, still clear of the bar.
    const double last = kMapHeight - 120;
    bool any = false;
    for (const RunTrace::Event& e : trace_.events) {
        const std::string text = EventText(e);
        if (text.empty()) continue;
        if (!any) {
            Text(cr_, "What happened", x, y, 15, true);
            y += kRow;
            any = true;
        }
        if (y > last) {
            Text(cr_, "\u2026", x, y, 13.5, false);
            return y + kRow;
        }
        Text(cr_, fmt::format("{:.1f} s", e.t), x, y, 13.5, true);
        Text(cr_, text, x + 64, y, 13.5, false);
        y += kRow * 0.9;
    }
    return y;
}

void MapLegend::ScaleBar(double y) {
    const double x = left_ + 16;
    // The longest round length (1, 2 or 5 times a power of ten) that fits in 160 picture units.
    const double metres = 160 / view_.Scale();
    // At a scale of 20 units per metre, 8 m fit: the power of ten is 1, 5 × 1 fits, and the bar
    // stands for 5 m at 100 units. At a scale of 12, 13.3 m fit: the power is 10, both 50 and 20
    // are too long, and 10 m gives 120 units. The scale must be above zero for the logarithm to
    // make sense.
    double step = std::pow(10, std::floor(std::log10(metres)));
    for (double f : {5.0, 2.0, 1.0}) {
        if (f * step <= metres) {
            step *= f;
            break;
        }
    }
    const double length = step * view_.Scale();
    // Four equal parts alternate between ink and white, starting with ink. The ink outline keeps
    // the white ones visible against the white panel.
    for (int i = 0; i < 4; ++i) {
        cairo_new_path(cr_);
        cairo_rectangle(cr_, x + length * i / 4, y, length / 4, 8);
        i % 2 ? cairo_set_source_rgb(cr_, 1, 1, 1) : Source(cr_, MapPalette::Ink());
        cairo_fill_preserve(cr_);
        Source(cr_, MapPalette::Ink());
        cairo_set_line_width(cr_, 1);
        cairo_stroke(cr_);
    }
    Text(cr_, "0", x - 4, y + 26, 13, false);
    Text(cr_, fmt::format("{:g} m", step), x + length - 10, y + 26, 13, false);

    // North arrow at the panel's right.
    const double nx = left_ + width_ - 40, ny = y - 4;
    // The tip points to smaller y, which is up in the picture and north on the map. The bar ends
    // at most 176 from the panel's left edge and the arrow begins at 251 in a panel 300 wide, so
    // they do not meet.
    cairo_new_path(cr_);
    cairo_move_to(cr_, nx, ny - 22);
    cairo_line_to(cr_, nx + 9, ny + 6);
    // Lies 6 above the two lower corners, which notches the arrow's base.
    cairo_line_to(cr_, nx, ny);
    cairo_line_to(cr_, nx - 9, ny + 6);
    cairo_close_path(cr_);
    Source(cr_, MapPalette::Ink());
    cairo_fill(cr_);
    Text(cr_, "N", nx - 5, ny + 26, 14, true);
}

}  // namespace gw
