/*
 * Works out from the trace which signs the map needs explained and draws them in a panel, with a
 * title above the map. Sections builds the key as rows of text, each with a function that draws
 * its sample; Key draws these rows and KeyRows gives their text alone, so the two agree. Paint
 * runs from top to bottom, handing the height reached by the key on to the event list, while the
 * scale bar has a fixed place near the foot. The samples share one cairo context, so one that sets
 * a dash must clear it again.
 */
#include "report/map_legend.h"

#include <cairo.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>

#include "report/map_contract.h"
#include "report/map_density.h"
#include "report/map_drawing.h"
#include "report/map_labels.h"
#include "report/map_minigames.h"
#include "report/map_moments.h"
#include "report/map_painter.h"
#include "report/map_palette.h"
#include "report/map_props.h"
#include "report/map_shapes.h"
#include "report/map_shift.h"

namespace gw {

namespace {

constexpr double kRow = 22;

// Legend text is ink unless it says otherwise.
void Text(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold) {
    gw::Text(cr, text, x, y, size, bold, MapPalette::Ink());
}

// The text in lines no wider than width, broken at spaces.
std::vector<std::string> Wrap(cairo_t* cr, const std::string& text, double width) {
    // Measuring must use the same face and size as Key's row text, or the lines would come out too
    // long or too short.
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 13.5);
    const auto fits = [&](const std::string& line) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, line.c_str(), &e);
        return e.x_advance <= width;
    };
    std::vector<std::string> lines;
    std::string line;
    for (size_t at = 0; at < text.size();) {
        const size_t space = text.find(' ', at);
        const std::string word = text.substr(at, space == std::string::npos ? std::string::npos : space - at);
        // Steps over the space, or to the end after the last word, which ends the loop.
        at = space == std::string::npos ? text.size() : space + 1;
        const std::string longer = line.empty() ? word : line + " " + word;
        // The check for an empty line lets a first word in whatever its width; without it an
        // over-wide first word would push an empty line ahead of itself.
        if (!line.empty() && !fits(longer)) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    lines.push_back(line);
    return lines;
}

void Swatch(cairo_t* cr, double x, double y, Color fill, Color edge) {
    cairo_new_path(cr);
    cairo_rectangle(cr, x, y - 11, 30, 14);
    Source(cr, fill);
    cairo_fill_preserve(cr);
    Source(cr, edge);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// Kinds named here come first, then the minigames get their say, and whatever is left goes to
// MomentText. An empty result means the event is not listed; EventList skips it.
std::string EventText(const RunTrace::Event& e) {
    if (e.kind == "spotted")
        return fmt::format("{} spots {}", e.npc, e.target.empty() ? "someone" : e.target);
    if (e.kind == "call") return e.npc.empty() ? "The Call" : "The Call by " + e.npc;
    if (e.kind == "arrival") return "Police arrival";
    if (e.kind == "death") return "Death";
    if (e.kind == "note") return e.target + " read";
    if (std::string text = MinigameEventText(e); !text.empty()) return text;
    return MomentText(e);
}

// Whether some NPC's trail is drawn in the colour for "not recorded".
bool HasUnknownActivity(const RunTrace& trace) {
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

MapLegend::MapLegend(cairo_t* cr, const RunTrace& trace, const MapView& view, double left, double width,
                     size_t labelsLeftOut)
    : cr_(cr), trace_(trace), view_(view), left_(left), width_(width), labelsLeftOut_(labelsLeftOut) {}

void MapLegend::Paint() {
    Title();
    cairo_new_path(cr_);
    // The white panel reaches from 80 to 1180 on a picture 1200 high; the title and its note stand
    // above it.
    cairo_rectangle(cr_, left_, 80, width_, kMapHeight - 100);
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_fill_preserve(cr_);
    cairo_set_source_rgb(cr_, 0.8, 0.8, 0.8);
    cairo_set_line_width(cr_, 1);
    cairo_stroke(cr_);
    // Key returns the height below its last row, so the events move down as the key grows.
    double y = Key(110);
    EventList(y + 14);
    ScaleBar(kMapHeight - 60);
}

void MapLegend::Title() {
    const RunTrace::Scene& scene = trace_.scene;
    std::string title = scene.given && !scene.name.empty() ? scene.name : "unnamed scene";
    for (const RunTrace::LaterScene& later : trace_.laterScenes)
        title += " \u2192 " + later.name;
    if (scene.given) title += fmt::format(" \u2014 seed {}", scene.seed);
    // A run whose scene starts at 12 and ends at 40.5 reads "12.0 to 40.5 s"; one that starts at
    // zero reads just "40.5 s".
    title += trace_.sceneStart > 0
                 ? fmt::format(" \u2014 {:.1f} to {:.1f} s", trace_.sceneStart, trace_.endTime)
                 : fmt::format(" \u2014 {:.1f} s", trace_.endTime);
    Text(cr_, title, 24, 44, 28, true);
    // One line of remarks: the frame count and the directions are there in any case, and the rest
    // is appended only where it applies.
    std::string note =
        fmt::format("{} frames, seen from above: north (+z) up, +x to the right", trace_.frames);
    if (!trace_.ended) note += " \u2014 the trace has no end record: the run stopped early";
    if (scene.given && scene.geometry.empty() && MapPainter::OwnNavMesh(trace_).empty())
        note += " \u2014 a scene without a level: what has no place of its own is drawn at the origin";
    if (trace_.events.size() > MapPainter::kDetailedEvents)
        note += fmt::format(" \u2014 labels and view cones for the first {} of {} events",
                            MapPainter::kDetailedEvents, trace_.events.size());
    if (labelsLeftOut_ > 0)
        note += fmt::format(" \u2014 {} label{} left out where the map is crowded", labelsLeftOut_,
                            labelsLeftOut_ == 1 ? "" : "s");
    Text(cr_, note, 24, 66, 14, false, {0.4f, 0.4f, 0.4f, 1});
}

// Needs no cairo context, as samples are only stored here and drawn later by Key. By then this
// function's locals are gone, so each sample must capture what it needs by value. Sections are
// added whether or not they have rows, and the empty ones are dropped at the end.
std::vector<MapLegend::Section> MapLegend::Sections(const RunTrace& trace) {
    std::vector<Section> sections;
    const auto line = [](Color color, double width) {
        return [color, width](cairo_t* cr, double x, double y) {
            StrokeLine(cr, x, y, x + 30, y, color, width);
        };
    };

    // Trails: the activities of the NPCs whose trails are there, the player's, their ends.
    const MapPainter::Cast cast = MapPainter::FindCast(trace);
    // An NPC standing still shows what it does as a dot, unless it stands calm.
    std::set<std::string> drawnNpcs, movingNpcs;
    // Sorts the cast by what the map can show of them. An NPC without a trail, or with an empty
    // one, is in neither set, so its activities get no row.
    for (const RunTrace::Npc& npc : cast.npcs) {
        const auto trail = trace.trails.find(npc.path);
        if (trail == trace.trails.end() || trail->second.empty()) continue;
        drawnNpcs.insert(npc.name);
        if (MapPainter::Moves(trail->second)) movingNpcs.insert(npc.name);
    }
    std::set<std::string> activities;
    // An NPC that moves adds each activity it had; one that stands still adds what is not calm.
    // One that stands calm and then hides on the spot adds "hiding" alone.
    for (const RunTrace::Activity& a : trace.activities)
        if (movingNpcs.count(a.npc) || (drawnNpcs.count(a.npc) && a.activity != "calm"))
            activities.insert(a.activity);
    // The count is checked first, because at() throws when the player has no trail.
    const bool player = trace.trails.count(cast.player) && !trace.trails.at(cast.player).empty();
    // A crowd is drawn by density instead of by lines, so this changes the heading, the samples
    // and which rows appear.
    const bool crowd = cast.npcs.size() > MapPainter::kNamedNpcs;
    Section trails{crowd                ? fmt::format("Where {} NPCs spent time", cast.npcs.size())
                   : activities.empty() ? "Who went where"
                                        : "What each NPC was doing",
                   {}};
    // Goes through the palette rather than the set, so the rows keep the palette's order instead
    // of the alphabet's. An activity the palette does not list gets no row of its own here.
    for (std::string_view activity : MapPalette::activities) {
        if (!activities.count(std::string(activity))) continue;
        const Color color = MapPalette::Activity(activity);
        if (crowd) {
            trails.rows.push_back(
                {fmt::format("{}: a little to much", activity),
                 [color](cairo_t* cr, double x, double y) { DensitySwatch(cr, x, y, color); }});
        } else {
            trails.rows.push_back({std::string(activity), line(color, 4)});
        }
    }
    if (!crowd && HasUnknownActivity(trace))
        trails.rows.push_back({"not recorded", line(MapPalette::Unknown(), 4)});
    if (player) trails.rows.push_back({"the player", line(MapPalette::Player(), 5)});
    // One row explains both end marks. In a crowd it speaks of the player's alone, with no word of
    // names at the start.
    if (player || !drawnNpcs.empty()) {
        trails.rows.push_back({crowd ? "the player's start, end" : "start, end (names at the start)",
                               [](cairo_t* cr, double x, double y) {
                                   StartRing(cr, x + 6, y, MapPalette::Ink());
                                   EndDot(cr, x + 24, y, MapPalette::Ink());
                               }});
    }
    sections.push_back(std::move(trails));

    Section level{"The level", {}};
    // True when some piece of geometry is ground, or, asked with false, when some piece is not.
    // Both can hold, and a scene without geometry gives neither row.
    const auto has = [&](bool ground) {
        return std::any_of(trace.scene.geometry.begin(), trace.scene.geometry.end(),
                           [&](const RunTrace::Geometry& g) { return MapPainter::IsGround(g) == ground; });
    };
    const auto swatch = [](Color fill, Color edge) {
        return [fill, edge](cairo_t* cr, double x, double y) { Swatch(cr, x, y + 5, fill, edge); };
    };
    if (has(false))
        level.rows.push_back({"walls and buildings", swatch(MapPalette::Wall(), MapPalette::Wall())});
    if (has(true)) level.rows.push_back({"ground", swatch(MapPalette::Ground(), {0.7f, 0.7f, 0.7f, 1})});
    if (!MapPainter::OwnNavMesh(trace).empty())
        level.rows.push_back(
            {"walkable (navigation mesh)", swatch(MapPalette::NavMesh(), MapPalette::NavMeshEdge())});
    // A path without waypoints does not count.
    if (std::any_of(trace.scene.paths.begin(), trace.scene.paths.end(),
                    [](const RunTrace::Path& p) { return !p.waypoints.empty(); })) {
        level.rows.push_back({"path and its waypoints", [](cairo_t* cr, double x, double y) {
                                  const double dash[] = {6, 4};
                                  cairo_set_dash(cr, dash, 2, 0);
                                  StrokeLine(cr, x, y, x + 30, y, MapPalette::PathLine(), 1.8);
                                  // Back to solid lines, or the samples drawn after this one would
                                  // be dashed too.
                                  cairo_set_dash(cr, nullptr, 0, 0);
                                  NumberedDot(cr, x + 15, y, 1);
                              }});
    }
    if (!trace.scene.hidingSpots.empty()) {
        level.rows.push_back({"hiding spot", [](cairo_t* cr, double x, double y) {
                                  HouseMarker(cr, x + 15, y, 8, MapPalette::Activity("hiding"));
                              }});
    }
    // Asks for the triggers that are drawn, not for those in the trace, so the key does not
    // explain a mark that is absent.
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
        // The insert succeeds only for the first prop of a kind, which gives one row per kind in
        // the order the scene lists them.
        if (!kinds.insert(prop.kind).second) continue;
        props.rows.push_back(
            {std::string(PropKindText(prop.kind)),
             [kind = prop.kind](cairo_t* cr, double x, double y) { PropMarker(cr, kind, x + 15, y, 7); }});
    }
    sections.push_back(std::move(props));

    Section checks{"Flee wall checks", {}};
    // The wall checks are told apart by the colour of their lines alone, so a row appears only if
    // some line in the trace has exactly that colour.
    const struct {
        Color color;
        const char* text;
    } colours[] = {{Color::Green(), "away from the threat"},
                   {Color::Yellow(), "forward and to the sides"},
                   {Color::Blue(), "back"},
                   {Color::Red(), "the chosen flee point"}};
    for (const auto& colour : colours) {
        if (crowd && !(colour.color == Color::Red())) continue;  // a crowd's map draws only where they went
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
    // Spotting stands apart from the table below, as its sample is a cone with a marker at its
    // tip: 32 units long and 0.3 radians, about 17 degrees, to either side.
    if (happened("spotted")) {
        events.rows.push_back({"spotted, with the view cone", [](cairo_t* cr, double x, double y) {
                                   cairo_new_path(cr);
                                   cairo_move_to(cr, x + 4, y);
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
    // The order here is the order of the rows, not that in which things happened. The samples copy
    // the kind's pointer, which stays good because it points at a string literal.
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
                  {"unloaded", "a scene unloaded"}};
    for (const auto& other : others) {
        if (!happened(other.kind)) continue;
        events.rows.push_back({other.text, [kind = other.kind](cairo_t* cr, double x, double y) {
                                   EventMarker(cr, kind, x + 15, y, 7);
                               }});
    }
    sections.push_back(std::move(events));
    sections.push_back(ContractSection(trace));
    sections.push_back(ShiftSection(trace));

    // Takes out headings that would have nothing under them, so the code above need not check
    // before adding a section.
    std::erase_if(sections, [](const Section& s) { return s.rows.empty(); });
    return sections;
}

// Retells the contract from its story: first the progress, then a row for each kind of mark that
// occurred. With no story the section comes back without rows and Sections drops it.
MapLegend::Section MapLegend::ContractSection(const RunTrace& trace) {
    const ContractStory story = ContractStory::Of(trace);
    Section section{"The contract", {}};
    if (story.Empty()) return section;
    const auto marker = [](const char* kind) {
        return [kind](cairo_t* cr, double x, double y) { ContractMarker(cr, kind, x + 15, y, 7); };
    };
    if (!story.targets.empty()) {
        // Counts the eliminations that ended in the trash. The figure is shown while the contract
        // is open, as in "2 of 3 targets in the trash"; once complete, the time of completion
        // takes its place.
        const auto trashed = std::count_if(story.eliminations.begin(), story.eliminations.end(),
                                           [](const ContractStory::Elimination& e) { return e.trashed; });
        section.rows.push_back(
            {story.completed
                 ? fmt::format("{} targets, complete {:.1f} s", story.targets.size(), *story.completed)
                 : fmt::format("{} of {} targets in the trash", trashed, story.targets.size()),
             marker("completed")});
    }
    if (!story.pickUps.empty()) section.rows.push_back({"a target bonked and taken up", marker("bonked")});
    if (!story.carries.empty()) section.rows.push_back({"carried to the trash", marker("carry")});
    // An elimination is either trashed or not, and the two have different marks, so both this row
    // and the next can appear.
    if (std::any_of(story.eliminations.begin(), story.eliminations.end(),
                    [](const ContractStory::Elimination& e) { return e.trashed; }))
        section.rows.push_back({"into the trash, who and when", marker("trashed")});
    if (std::any_of(story.eliminations.begin(), story.eliminations.end(),
                    [](const ContractStory::Elimination& e) { return !e.trashed; }))
        section.rows.push_back({"bonked on the spot (no target)", marker("eliminated")});
    return section;
}

// Sums up the customers' visits by outcome, then adds a row for each clock. As with the contract,
// an empty story gives a section without rows.
MapLegend::Section MapLegend::ShiftSection(const RunTrace& trace) {
    const ShiftStory story = ShiftStory::Of(trace);
    Section section{"The shift", {}};
    if (story.Empty()) return section;
    const auto customer = [](const char* outcome) {
        return [outcome](cairo_t* cr, double x, double y) { CustomerMarker(cr, outcome, x + 15, y, 7); };
    };
    int served = 0, walkedOut = 0, waiting = 0, score = 0;
    for (const ShiftStory::Visit& visit : story.visits) {
        // Whether the customer has left is asked first: one still there counts as waiting whatever
        // the served flag says. Of those who left, the served add to the score and the others
        // count as walked out.
        if (!visit.left) {
            ++waiting;
        } else if (visit.served) {
            ++served;
            score += visit.score;
        } else {
            ++walkedOut;
        }
    }
    // Outcomes that did not occur get no row, so "walked out: 0" is never shown.
    if (served > 0)
        section.rows.push_back(
            {fmt::format("served: {}, dishScore {} in all", served, score), customer("served")});
    if (walkedOut > 0)
        section.rows.push_back({fmt::format("walked out: {}", walkedOut), customer("walked out")});
    if (waiting > 0) section.rows.push_back({fmt::format("still waiting: {}", waiting), customer("waiting")});
    if (!story.visits.empty()) {
        section.rows.push_back({"patience: content, impatient, furious", [](cairo_t* cr, double x, double y) {
                                    // Three squares of 10 make a sample 30 wide, the same as the
                                    // line samples.
                                    for (int mood = 0; mood < 3; ++mood) {
                                        cairo_new_path(cr);
                                        cairo_rectangle(cr, x + mood * 10, y - 5, 10, 10);
                                        Source(cr, MoodColor(mood));
                                        cairo_fill(cr);
                                    }
                                }});
    }
    // The text grows with what is known. A clock of 90 s with losses of 5 and 10 that ran out at
    // 75 reads "90 s, 15 s lost, ran out at 75.0 s" after its name; one not over yet has no last
    // part.
    for (const ShiftStory::Clock& clock : story.clocks) {
        float lost = 0;
        for (const ShiftStory::Clock::Loss& loss : clock.losses)
            lost += loss.seconds;
        std::string text = fmt::format("{}: {:g} s", clock.name, clock.length);
        if (lost > 0) text += fmt::format(", {:g} s lost", lost);
        if (clock.over)
            text += fmt::format(", {} at {:.1f} s", clock.ranOut ? "ran out" : "stopped", *clock.over);
        section.rows.push_back({text, [](cairo_t* cr, double x, double y) {
                                    cairo_new_path(cr);
                                    cairo_rectangle(cr, x, y - 5, 30, 10);
                                    Source(cr, {0.267f, 0.333f, 0.6f, 0.45f});
                                    cairo_fill(cr);
                                }});
    }
    return section;
}

// The key as plain text, each row under its heading's name, as in "The level: ground". The samples
// are not called, so this works without a picture.
std::vector<std::string> MapLegend::KeyRows(const RunTrace& trace) {
    std::vector<std::string> rows;
    for (const Section& section : Sections(trace))
        for (const Row& row : section.rows)
            rows.push_back(section.heading + ": " + row.text);
    return rows;
}

// Draws from y downwards and returns where it stopped. Headings and samples start 16 units into
// the panel, the text at 56.
double MapLegend::Key(double y) {
    const double x = left_ + 16, tx = left_ + 56;
    for (const Section& section : Sections(trace_)) {
        Text(cr_, section.heading, x, y, 15, true);
        y += kRow;
        for (const Row& row : section.rows) {
            // Text stands on its baseline, so the sample is raised by 5 to sit level with the
            // middle of the letters.
            row.sample(cr_, x, y - 5);
            // A row wider than the panel goes on under itself.
            for (const std::string& line : Wrap(cr_, row.text, left_ + width_ - 8 - tx)) {
                Text(cr_, line, tx, y, 13.5, false);
                y += kRow * 0.8;
            }
            y += kRow * 0.2;
        }
        y += 8;
    }
    // Takes back the gap left after the last section.
    return y - 8;
}

// Lists events in the trace's order until the room runs out. The heading waits for the first event
// that has a text, so a run with nothing to tell gets no heading.
double MapLegend::EventList(double y) {
    const double x = left_ + 16;
    // 1080 on a picture 1200 high. The scale bar starts at 1140, so this keeps room for the
    // closing ellipsis.
    const double last = kMapHeight - 120;
    bool any = false;
    for (const RunTrace::Event& e : trace_.events) {
        const std::string text = EventText(e);
        // Skipped before the height is checked, so events without text neither take room nor bring
        // on the ellipsis.
        if (text.empty()) continue;
        if (!any) {
            Text(cr_, "What happened", x, y, 15, true);
            y += kRow;
            any = true;
        }
        // Checked only once there is another event to write, so the ellipsis always stands for at
        // least one event. A first row at 522 leaves room for 29 events.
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

// Draws a bar that matches a round number of metres at the view's scale, and the north arrow
// beside it. The scale is divided by, so it must be above zero.
void MapLegend::ScaleBar(double y) {
    const double x = left_ + 16;
    // The longest round length (1, 2 or 5 times a power of ten) that fits in 160 picture units.
    const double metres = 160 / view_.Scale();
    // The power of ten at or below the limit. At 4 units to the metre 40 m would fit, so this is
    // 10; 50 is too long and 20 fits, which gives a bar of 80 units.
    double step = std::pow(10, std::floor(std::log10(metres)));
    // Tried from the largest down, so the first that fits is the longest.
    for (double f : {5.0, 2.0, 1.0}) {
        if (f * step <= metres) {
            step *= f;
            break;
        }
    }
    const double length = step * view_.Scale();
    // Four equal parts, dark and white in turn, each outlined in ink so that the white ones show
    // on the white panel.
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
    cairo_new_path(cr_);
    cairo_move_to(cr_, nx, ny - 22);
    cairo_line_to(cr_, nx + 9, ny + 6);
    cairo_line_to(cr_, nx, ny);
    cairo_line_to(cr_, nx - 9, ny + 6);
    cairo_close_path(cr_);
    Source(cr_, MapPalette::Ink());
    cairo_fill(cr_);
    Text(cr_, "N", nx - 5, ny + 26, 14, true);
}

}  // namespace gw
