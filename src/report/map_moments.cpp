/*
 * Words and draws the keypad, talk and scene-change moments. MomentMarker picks a shape by kind;
 * discs and doorways are filled first and get their white mark afterwards, as the fill would cover
 * it. Shapes scale with size around (x, y), with y growing downwards, while the white marks' line
 * widths are fixed. The cairo context is the caller's, and the source, line width, cap and join
 * set here stay set afterwards.
 */
#include "report/map_moments.h"

#include <cairo.h>

#include <numbers>

#include "report/map_palette.h"
#include "report/map_shapes.h"

namespace gw {

namespace {

void Disc(cairo_t* cr, double x, double y, double size, Color fill) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, size, 0, 2 * std::numbers::pi);
    FillAndOutline(cr, fill);
}

// A white mark drawn over a disc.
void WhiteStroke(cairo_t* cr, double width) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Strokes the path the caller has built and clears it, so each mark needs its own path.
    cairo_stroke(cr);
}

// A speech bubble: a rounded box with a tail at its lower left.
void Bubble(cairo_t* cr, double x, double y, double size, Color fill) {
    const double w = size * 1.1, h = size * 0.75, r = size * 0.35;
    cairo_new_path(cr);
    cairo_move_to(cr, x - w + r, y - h);
    // cairo_arc joins the current point to its start with a line, which draws the box's straight
    // sides. Angles run clockwise on the page, so -pi/2 to 0 is the upper right corner.
    cairo_arc(cr, x + w - r, y - h + r, r, -std::numbers::pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, std::numbers::pi / 2);
    cairo_line_to(cr, x - w * 0.2, y + h);
    // The tail's tip: at size 9, h is 6.75 and the tip lies 11.25 below the centre, further out
    // than size.
    cairo_line_to(cr, x - w * 0.7, y + h + size * 0.5);
    cairo_line_to(cr, x - w * 0.6, y + h);
    cairo_arc(cr, x - w + r, y + h - r, r, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cr, x - w + r, y - h + r, r, std::numbers::pi, 1.5 * std::numbers::pi);
    cairo_close_path(cr);
    FillAndOutline(cr, fill);
}

// A doorway with an arrow going in (a scene comes) or out (it goes).
void Doorway(cairo_t* cr, double x, double y, double size, bool in, Color fill) {
    cairo_new_path(cr);
    cairo_rectangle(cr, x - size * 0.8, y - size * 0.9, size * 1.6, size * 1.8);
    FillAndOutline(cr, fill);
    const double from = in ? x - size * 0.5 : x + size * 0.5, to = in ? x + size * 0.5 : x - size * 0.5;
    // The barbs lie behind the tip, so their offset turns with the arrow: at size 9 going in, the
    // tip is at x + 4.5 and the barbs at x + 1.35.
    const double head = in ? -size * 0.35 : size * 0.35;
    cairo_new_path(cr);
    cairo_move_to(cr, from, y);
    cairo_line_to(cr, to, y);
    cairo_move_to(cr, to + head, y - size * 0.35);
    cairo_line_to(cr, to, y);
    cairo_line_to(cr, to + head, y + size * 0.35);
    WhiteStroke(cr, 2);
}

}  // namespace

// Knows the same eight kinds as MomentMarker; a new kind must be added to both to have words and a
// marker.
std::string MomentText(const RunTrace::Event& e) {
    if (e.kind == "accepted") return e.npc + " accepts " + e.target;
    if (e.kind == "rejected") return e.npc + " rejects '" + e.target + "'";
    if (e.kind == "secret") return e.npc + ": the secret code " + e.target;
    if (e.kind == "talk") return e.npc + " starts talking";
    if (e.kind == "talked") return e.npc + " stops talking";
    if (e.kind == "loaded") return e.target + " loaded";
    if (e.kind == "added") return e.target + " added";
    if (e.kind == "unloaded") return e.target + " unloaded";
    return {};
}

bool MomentMarker(cairo_t* cr, std::string_view kind, double x, double y, double size) {
    if (kind == "accepted") {
        Disc(cr, x, y, size, MapPalette::Activity("spraying"));  // bluish green
        cairo_new_path(cr);
        cairo_move_to(cr, x - size * 0.45, y);
        cairo_line_to(cr, x - size * 0.1, y + size * 0.4);
        cairo_line_to(cr, x + size * 0.5, y - size * 0.4);
        WhiteStroke(cr, 2.2);
    } else if (kind == "rejected") {
        Disc(cr, x, y, size, MapPalette::Activity("chasing"));  // vermillion
        cairo_new_path(cr);
        cairo_move_to(cr, x - size * 0.45, y);
        cairo_line_to(cr, x + size * 0.45, y);
        WhiteStroke(cr, 2.5);
    } else if (kind == "secret") {
        Disc(cr, x, y, size, MapPalette::Activity("hiding"));  // reddish purple
        cairo_new_path(cr);
        cairo_arc(cr, x, y - size * 0.2, size * 0.28, 0, 2 * std::numbers::pi);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        // Starts inside the round head, which reaches down to y + 0.08 * size, so no gap shows.
        // cairo_fill has cleared the path, so the head isn't stroked too.
        cairo_move_to(cr, x, y - size * 0.1);
        cairo_line_to(cr, x, y + size * 0.5);
        WhiteStroke(cr, 2.5);
    } else if (kind == "talk" || kind == "talked") {
        Bubble(cr, x, y, size, kind == "talk" ? Color{1, 1, 1, 1} : MapPalette::Unknown());
    } else if (kind == "loaded" || kind == "added" || kind == "unloaded") {
        Doorway(cr, x, y, size, kind != "unloaded",
                kind == "added" ? MapPalette::PathLine() : MapPalette::Ink());
    } else {
        return false;
    }
    return true;
}

}  // namespace gw
