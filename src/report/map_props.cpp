/*
 * Draws a level's trigger volumes and props on the map and then names them. The volumes are picked
 * once, at construction, leaving out those that ride on something that moves. Draw paints them
 * first and the prop markers over them, shifting markers that would overlap, and remembers where
 * each one landed. Labels reads those places back by index, so it has to run after Draw. The
 * marker shapes and the wording for each kind stand apart from the class and depend only on their
 * arguments.
 */
#include "report/map_props.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "report/map_palette.h"
#include "report/map_shapes.h"

namespace gw {

namespace {

constexpr double kPropOutline = 1.3;  // props are outlined a little finer than the story's markers

// Half a marker's width, roughly: the shapes reach about this far from their centre. The spacing
// between markers and the distance of their labels derive from it too.
constexpr double kMarkerSize = 8;

// Only the four corners are drawn: cairo_arc joins each arc to the end of the one before with a
// straight line, which makes the sides.
void RoundedSquare(cairo_t* cr, double x, double y, double half, Color fill) {
    const double r = half * 0.3;
    cairo_new_path(cr);
    cairo_arc(cr, x + half - r, y - half + r, r, -std::numbers::pi / 2, 0);
    cairo_arc(cr, x + half - r, y + half - r, r, 0, std::numbers::pi / 2);
    cairo_arc(cr, x - half + r, y + half - r, r, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cr, x - half + r, y - half + r, r, std::numbers::pi, 1.5 * std::numbers::pi);
    cairo_close_path(cr);
    FillAndOutline(cr, fill, kPropOutline);
}

// Centres the inked box of the text on x, y, not its baseline origin. With a bearing of 1 and a
// width of 6 the text starts at x - 4, so its ink runs from x - 3 to x + 3.
void Letter(cairo_t* cr, const char* text, double x, double y, double size, Color color) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    cairo_move_to(cr, x - e.x_bearing - e.width / 2, y - e.y_bearing - e.height / 2);
    Source(cr, color);
    cairo_show_text(cr, text);
}

// A sheet with its upper right corner cut off, centred on x, y.
void Page(cairo_t* cr, double x, double y, double s) {
    cairo_new_path(cr);
    cairo_move_to(cr, x - s * 0.6, y - s * 0.8);
    cairo_line_to(cr, x + s * 0.25, y - s * 0.8);
    cairo_line_to(cr, x + s * 0.6, y - s * 0.45);
    cairo_line_to(cr, x + s * 0.6, y + s * 0.8);
    cairo_line_to(cr, x - s * 0.6, y + s * 0.8);
    cairo_close_path(cr);
    FillAndOutline(cr, {1, 1, 1, 1}, kPropOutline);
}

// The footprint of a capsule seen from above: its segment widened by the radius, round at both ends.
void Stadium(cairo_t* cr, double ax, double ay, double bx, double by, double r) {
    // Each end is a half circle about its own point, and the arcs' joining lines form the sides.
    // When both points coincide atan2 gives 0 and the halves make a full circle. The path is left
    // for the caller to paint.
    const double angle = std::atan2(by - ay, bx - ax), quarter = std::numbers::pi / 2;
    cairo_new_path(cr);
    cairo_arc(cr, bx, by, r, angle - quarter, angle + quarter);
    cairo_arc(cr, ax, ay, r, angle + quarter, angle + 3 * quarter);
    cairo_close_path(cr);
}

// A volume with no extent on the map would leave nothing to see. A box's y size is not looked at,
// because its outline is taken in x and z.
bool Sized(const RunTrace::Trigger& t) {
    if (t.shape == RunTrace::Trigger::Shape::Box) return t.size.x > 0 && t.size.z > 0;
    return t.radius > 0;
}

// Whether path is the object's or one below it.
bool Under(const std::string& path, const std::string& object) {
    // The character after the prefix must be a slash, so "a/bc" does not count as below "a/b". An
    // empty object matches nothing, otherwise every path would start with it.
    return !object.empty() && path.starts_with(object) &&
           (path.size() == object.size() || path[object.size()] == '/');
}

}  // namespace

MapProps::MapProps(cairo_t* cr, const RunTrace& trace, const MapView& view, MapLabels& labels,
                   const MapPainter::Cast& cast)
    : cr_(cr), trace_(trace), view_(view), labels_(labels), triggers_(DrawnTriggers(trace, cast)) {}

// The result points into the trace's own trigger list, so the trace must outlive it and that list
// must not change meanwhile.
std::vector<const RunTrace::Trigger*> MapProps::DrawnTriggers(const RunTrace& trace,
                                                              const MapPainter::Cast& cast) {
    std::vector<const RunTrace::Trigger*> drawn;
    for (const RunTrace::Trigger& trigger : trace.scene.triggers) {
        const auto moving = [&](const std::string& path) {
            const auto trail = trace.trails.find(path);
            return Under(trigger.path, path) && trail != trace.trails.end() &&
                   MapPainter::Moves(trail->second);
        };
        // A volume carried by the player or an NPC has no one place on the map. One whose carrier
        // stays within half a metre is still drawn. An empty player path is harmless here, as
        // Under refuses it.
        const bool riding =
            moving(cast.player) || std::any_of(cast.npcs.begin(), cast.npcs.end(),
                                               [&](const RunTrace::Npc& npc) { return moving(npc.path); });
        if (!riding && Sized(trigger)) drawn.push_back(&trigger);
    }
    return drawn;
}

// Leaves the shape as cairo's current path and paints nothing; Draw fills and strokes it.
void MapProps::Outline(const RunTrace::Trigger& t) {
    cairo_new_path(cr_);
    switch (t.shape) {
        case RunTrace::Trigger::Shape::Box: {
            // A box may be turned about any axis, so its footprint is the hull of all its corners
            // rather than a plain rectangle.
            const std::vector<Vec3> outline = ConvexHullXZ(BoxCorners(t.size, t.position, t.rotation));
            for (size_t i = 0; i < outline.size(); ++i)
                i == 0 ? cairo_move_to(cr_, view_.X(outline[i]), view_.Y(outline[i]))
                       : cairo_line_to(cr_, view_.X(outline[i]), view_.Y(outline[i]));
            cairo_close_path(cr_);
            break;
        }
        case RunTrace::Trigger::Shape::Sphere:
            cairo_arc(cr_, view_.X(t.position), view_.Y(t.position), t.radius * view_.Scale(), 0,
                      2 * std::numbers::pi);
            break;
        case RunTrace::Trigger::Shape::Capsule:
            Stadium(cr_, view_.X(t.from), view_.Y(t.from), view_.X(t.to), view_.Y(t.to),
                    t.radius * view_.Scale());
            break;
    }
}

void MapProps::Draw() {
    const double dash[] = {7, 4};
    for (const RunTrace::Trigger* trigger : triggers_) {
        Outline(*trigger);
        Source(cr_, MapPalette::Trigger(), 0.07);
        // Keeps the path, which the dashed stroke below still needs.
        cairo_fill_preserve(cr_);
        Source(cr_, MapPalette::Trigger(), 0.9);
        cairo_set_line_width(cr_, 1.6);
        cairo_set_dash(cr_, dash, 2, 0);
        cairo_stroke(cr_);
        // The dash stays set on the context, so without this later outlines would be dashed as
        // well.
        cairo_set_dash(cr_, nullptr, 0, 0);
    }
    // Spots left from an earlier Draw would push the same markers aside and break the match with
    // the props by index.
    spots_.clear();
    for (const RunTrace::Prop& prop : trace_.scene.props) {
        Spot spot{view_.X(prop.position), view_.Y(prop.position)};
        const auto taken = [&] {
            // Markers closer than 12 units count as overlapping, and a taken spot moves 17.6 to
            // the right until it is free. Three props at x = 100 land at 100, 117.6 and 135.2. The
            // search ends because the spots already placed are finite in number and the step
            // always goes the same way.
            return std::any_of(spots_.begin(), spots_.end(), [&](const Spot& other) {
                return std::hypot(other.x - spot.x, other.y - spot.y) < 1.5 * kMarkerSize;
            });
        };
        while (taken())
            spot.x += 2.2 * kMarkerSize;
        // Exactly one spot is stored per prop, in the props' order, which Labels relies on.
        spots_.push_back(spot);
        PropMarker(cr_, prop.kind, spot.x, spot.y, kMarkerSize);
        labels_.Reserve(spot.x, spot.y, kMarkerSize + 1);
    }
}

// The names go at the shifted spots, not the props' true positions. If Draw has not run there are
// no spots, and only the volumes get names.
void MapProps::Labels() {
    const MapLabels::Style style{12, false, MapPalette::Ink()};
    for (size_t i = 0; i < trace_.scene.props.size() && i < spots_.size(); ++i) {
        // A note read is named by its event's label already.
        const RunTrace::Prop& prop = trace_.scene.props[i];
        const bool told =
            std::any_of(trace_.events.begin(), trace_.events.end(), [&](const RunTrace::Event& e) {
                // Name and position must both be equal, so another note with the same name
                // elsewhere keeps its label.
                return e.kind == "note" && e.target == prop.name && e.position == prop.position;
            });
        if (!told)
            labels_.Add(prop.name, spots_[i].x, spots_[i].y, kMarkerSize + 1, style, MapLabels::Rank::Prop);
    }
    // A volume without a prop of its own is named at its top.
    const MapLabels::Style volume{12, false, MapPalette::Trigger()};
    for (const RunTrace::Trigger* trigger : triggers_) {
        const bool named =
            std::any_of(trace_.scene.props.begin(), trace_.scene.props.end(),
                        [&](const RunTrace::Prop& prop) { return prop.path == trigger->path; });
        if (named) continue;
        // Top means the largest z, the map's vertical direction, not the height in the world. For
        // a capsule from z = 2 to z = 5 with radius 1 that is z = 6; a sphere goes by its position
        // in place of the two ends.
        Vec3 top = trigger->position;
        if (trigger->shape == RunTrace::Trigger::Shape::Box) {
            for (const Vec3& corner : BoxCorners(trigger->size, trigger->position, trigger->rotation))
                if (corner.z > top.z) top = corner;
        } else {
            top = (trigger->from.z > trigger->to.z ? trigger->from : trigger->to);
            if (trigger->shape == RunTrace::Trigger::Shape::Sphere) top = trigger->position;
            top.z += trigger->radius;
        }
        labels_.Add(trigger->name, view_.X(top), view_.Y(top) + 10, 4, volume, MapLabels::Rank::Place);
    }
}

// Offsets scale with s while line widths stay fixed, so the same shapes serve at other sizes. A
// kind without a branch of its own gets a small grey dot. The path is cleared first because shown
// text leaves a current point behind, and an arc would be joined to it by a line.
void PropMarker(cairo_t* cr, std::string_view kind, double x, double y, double s) {
    cairo_new_path(cr);
    if (kind == "note" || kind == "codeNote") {
        Page(cr, x, y, s);
        if (kind == "codeNote") {
            Letter(cr, "#", x, y + s * 0.1, s * 1.1, MapPalette::Ink());
        } else {
            StrokeLine(cr, x - s * 0.35, y - s * 0.1, x + s * 0.35, y - s * 0.1, MapPalette::Ink(), 1);
            StrokeLine(cr, x - s * 0.35, y + s * 0.3, x + s * 0.35, y + s * 0.3, MapPalette::Ink(), 1);
        }
    } else if (kind == "keypad") {
        // The nine dots sit 0.45 s apart: at s = 8 they reach 4.56 from the centre, well inside
        // the square's 7.2.
        RoundedSquare(cr, x, y, s * 0.9, MapPalette::Ink());
        for (int row = -1; row <= 1; ++row)
            for (int column = -1; column <= 1; ++column) {
                cairo_new_path(cr);
                cairo_arc(cr, x + column * s * 0.45, y + row * s * 0.45, s * 0.12, 0, 2 * std::numbers::pi);
                cairo_set_source_rgb(cr, 1, 1, 1);
                cairo_fill(cr);
            }
    } else if (kind == "interactable") {
        RoundedSquare(cr, x, y, s * 0.85, {1, 1, 1, 1});
        Letter(cr, "E", x, y, s * 1.1, MapPalette::Ink());
    } else if (kind == "talker") {
        // A head and shoulders.
        cairo_arc(cr, x, y + s * 0.95, s * 0.8, std::numbers::pi, 2 * std::numbers::pi);
        // Closing the upper half circle gives the shoulders a flat base. Their top and the head's
        // lower edge meet at y + 0.15 s.
        cairo_close_path(cr);
        FillAndOutline(cr, MapPalette::ViewCone(), kPropOutline);
        cairo_new_path(cr);
        cairo_arc(cr, x, y - s * 0.3, s * 0.45, 0, 2 * std::numbers::pi);
        FillAndOutline(cr, MapPalette::ViewCone(), kPropOutline);
    } else if (kind == "shownNear") {
        // A lamp: a bulb with its rays.
        for (int i = 0; i < 8; ++i) {
            // Eight rays, 45 degrees apart, start at 0.7 s, leaving a gap around the bulb of 0.55
            // s.
            const double a = std::numbers::pi * i / 4;
            StrokeLine(cr, x + std::cos(a) * s * 0.7, y + std::sin(a) * s * 0.7, x + std::cos(a) * s * 1.1,
                       y + std::sin(a) * s * 1.1, MapPalette::Ink(), 1.2);
        }
        cairo_new_path(cr);
        cairo_arc(cr, x, y, s * 0.55, 0, 2 * std::numbers::pi);
        FillAndOutline(cr, {0.941f, 0.894f, 0.259f, 1}, kPropOutline);  // yellow
    } else if (kind == "hiddenCrouching") {
        // Grey, with a chevron pointing down: gone while the player is down.
        cairo_arc(cr, x, y, s * 0.8, 0, 2 * std::numbers::pi);
        FillAndOutline(cr, MapPalette::Unknown(), kPropOutline);
        StrokeLine(cr, x - s * 0.4, y - s * 0.15, x, y + s * 0.3, {1, 1, 1, 1}, 2);
        StrokeLine(cr, x, y + s * 0.3, x + s * 0.4, y - s * 0.15, {1, 1, 1, 1}, 2);
    } else if (kind == "trap") {
        // Open jaws: teeth above and below.
        cairo_move_to(cr, x - s, y - s * 0.2);
        // Each tooth is s / 2 wide. At s = 8 the first rises from x - 8 to its tip at x - 6 and
        // comes down at x - 4; the fourth ends at x + 8.
        for (int i = 0; i < 4; ++i) {
            cairo_line_to(cr, x - s + (i + 0.5) * s / 2, y - s * 0.9);
            cairo_line_to(cr, x - s + (i + 1) * s / 2, y - s * 0.2);
        }
        cairo_line_to(cr, x + s, y + s * 0.2);
        // The lower teeth run from right to left, so the outline goes once round and closes
        // without crossing itself.
        for (int i = 3; i >= 0; --i) {
            cairo_line_to(cr, x - s + (i + 0.5) * s / 2, y + s * 0.9);
            cairo_line_to(cr, x - s + i * s / 2, y + s * 0.2);
        }
        cairo_close_path(cr);
        FillAndOutline(cr, MapPalette::Activity("chasing"), kPropOutline);
    } else {
        cairo_arc(cr, x, y, s * 0.5, 0, 2 * std::numbers::pi);
        FillAndOutline(cr, MapPalette::Unknown(), kPropOutline);
    }
}

// The kinds are those PropMarker tells apart, so a new one needs a branch in both. The views
// returned refer to string literals and stay valid.
std::string_view PropKindText(std::string_view kind) {
    if (kind == "note") return "a note";
    if (kind == "codeNote") return "a code note (a digit of the code)";
    if (kind == "keypad") return "the keypad";
    if (kind == "interactable") return "used with key E";
    if (kind == "talker") return "someone who talks";
    if (kind == "shownNear") return "on only while the player is near";
    if (kind == "hiddenCrouching") return "gone while the player crouches";
    if (kind == "trap") return "a trap that kills";
    return "something else";
}

}  // namespace gw
