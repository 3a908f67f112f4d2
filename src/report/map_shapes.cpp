/*
 * Puts the map's shapes, lines, text and markers on a cairo context, and works out the outlines of
 * point sets and boxes. Most markers build a path and hand it to FillAndOutline, which uses it up.
 * The helpers neither save nor restore cairo's state, so colour, line width, caps and font stay as
 * last set, and later drawing must set what it depends on. Picture y grows downward: subtracting
 * from y moves up.
 */
#include "report/map_shapes.h"

#include <cairo.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "report/map_moments.h"
#include "report/map_palette.h"

namespace gw {

void Source(cairo_t* cr, Color c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
}

// The path must already be built. The fill preserves it so that the stroke can follow the same
// edge; the stroke then clears it.
void FillAndOutline(cairo_t* cr, Color fill, double width) {
    Source(cr, fill);
    cairo_fill_preserve(cr);
    Source(cr, MapPalette::Ink());
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void StrokeLine(cairo_t* cr, double x0, double y0, double x1, double y1, Color color, double width) {
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    Source(cr, color);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

namespace {

// Twice the signed area of triangle o, a, b, with x to the right and z up: positive for a left
// turn at a, zero for points in line. (0,0), (1,0), (1,1) gives 1.
double Cross(Vec3 o, Vec3 a, Vec3 b) {
    return double(a.x - o.x) * (b.z - o.z) - double(a.z - o.z) * (b.x - o.x);
}

}  // namespace

// Andrew's monotone chain: the sorted points are walked forward, then back, dropping the last kept
// point while the next one makes no left turn there. That removes duplicates and points in line
// too, so three or more points along one line come back as its two ends. Fewer than three are
// returned sorted, duplicates included.
std::vector<Vec3> ConvexHullXZ(std::vector<Vec3> points) {
    std::sort(points.begin(), points.end(),
              [](Vec3 a, Vec3 b) { return a.x != b.x ? a.x < b.x : a.z < b.z; });
    if (points.size() < 3) return points;
    std::vector<Vec3> hull(2 * points.size());
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {  // lower half, then upper half
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    // The last sorted point ends the lower half and begins the upper one; the bound k + 1 keeps
    // the popping from eating into the finished lower half.
    for (size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0)
            --k;
        hull[k++] = points[i - 1];
    }
    // The walk back ends on the first point again, so that repeat is cut off.
    hull.resize(k - 1);
    return hull;
}

std::vector<Vec3> BoxCorners(Vec3 size, Vec3 position, Vec3 rotation) {
    const Quat turn = Euler(rotation);
    std::vector<Vec3> corners;
    // The three bits of i pick the side on x, y and z: i = 5 is +x, -y, +z. Each corner is turned
    // about the box's centre before it is moved; the other order would swing it round the origin.
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{(i & 1 ? 0.5f : -0.5f) * size.x, (i & 2 ? 0.5f : -0.5f) * size.y,
                          (i & 4 ? 0.5f : -0.5f) * size.z};
        corners.push_back(position + turn * corner);
    }
    return corners;
}

void Text(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold, Color color) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    Source(cr, color);
    // Leaves a current point at the end of the text. An arc drawn next would be joined to it by a
    // line, hence the new path that the markers start with.
    cairo_show_text(cr, text.c_str());
}

void NumberedDot(cairo_t* cr, double x, double y, int number) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, 9, 0, 2 * std::numbers::pi);
    FillAndOutline(cr, MapPalette::Ground());
    const std::string text = fmt::format("{}", number);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 11);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Centres the digits' inked box, not their advance: with x_bearing 1 and width 6 at x = 100,
    // the text starts at 96 and its ink spans 97 to 103.
    cairo_move_to(cr, x - e.x_bearing - e.width / 2, y - e.y_bearing - e.height / 2);
    Source(cr, MapPalette::Ink());
    cairo_show_text(cr, text.c_str());
}

void HouseMarker(cairo_t* cr, double x, double y, double size, Color fill) {
    cairo_new_path(cr);
    cairo_move_to(cr, x - size * 0.7, y + size * 0.8);
    cairo_line_to(cr, x - size * 0.7, y - size * 0.1);
    cairo_line_to(cr, x, y - size * 0.9);
    cairo_line_to(cr, x + size * 0.7, y - size * 0.1);
    cairo_line_to(cr, x + size * 0.7, y + size * 0.8);
    cairo_close_path(cr);
    FillAndOutline(cr, fill);
}

void StartRing(cairo_t* cr, double x, double y, Color ink) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, 6, 0, 2 * std::numbers::pi);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    Source(cr, ink);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
}

void EndDot(cairo_t* cr, double x, double y, Color ink) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, 5, 0, 2 * std::numbers::pi);
    Source(cr, ink);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void EventMarker(cairo_t* cr, std::string_view kind, double x, double y, double size) {
    if (MomentMarker(cr, kind, x, y, size)) return;
    cairo_new_path(cr);
    if (kind == "spotted") {
        cairo_move_to(cr, x, y - size);
        cairo_line_to(cr, x + size, y);
        cairo_line_to(cr, x, y + size);
        cairo_line_to(cr, x - size, y);
        cairo_close_path(cr);
        FillAndOutline(cr, MapPalette::ViewCone());
    } else if (kind == "call") {
        cairo_rectangle(cr, x - size * 0.8, y - size * 0.8, size * 1.6, size * 1.6);
        FillAndOutline(cr, {0.941f, 0.894f, 0.259f, 1});  // yellow
    } else if (kind == "arrival") {
        // Ten corners 36 degrees apart, starting straight up, alternate between 1.15 and 0.45 of
        // size to make five points.
        for (int i = 0; i < 10; ++i) {
            const double r = (i % 2 ? 0.45 : 1.15) * size,
                         a = std::numbers::pi * i / 5 - std::numbers::pi / 2;
            i == 0 ? cairo_move_to(cr, x + r * std::cos(a), y + r * std::sin(a))
                   : cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
        }
        cairo_close_path(cr);
        FillAndOutline(cr, MapPalette::Activity("calm"));
    } else if (kind == "note") {
        // A sheet of paper, a little taller than wide.
        cairo_rectangle(cr, x - size * 0.6, y - size * 0.8, size * 1.2, size * 1.6);
        FillAndOutline(cr, {0.96f, 0.93f, 0.82f, 1});  // paper
    } else if (kind == "eliminated") {
        cairo_arc(cr, x, y, size * 0.8, 0, 2 * std::numbers::pi);
        FillAndOutline(cr, {0.55f, 0.1f, 0.1f, 1});  // dark red
    } else if (kind == "customer") {
        cairo_move_to(cr, x, y - size);
        cairo_line_to(cr, x + size, y + size * 0.7);
        cairo_line_to(cr, x - size, y + size * 0.7);
        cairo_close_path(cr);
        FillAndOutline(cr, {0.3f, 0.6f, 0.9f, 1});  // blue
    } else if (kind == "spawned") {
        cairo_rectangle(cr, x - size * 0.5, y - size * 0.5, size, size);
        FillAndOutline(cr, {0.45f, 0.25f, 0.1f, 1});  // brown
    } else {
        const double s = size * 0.75;
        cairo_move_to(cr, x - s, y - s);
        cairo_line_to(cr, x + s, y + s);
        cairo_move_to(cr, x + s, y - s);
        cairo_line_to(cr, x - s, y + s);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The cross is stroked twice on one path, white and then narrower in ink, which leaves a
        // white rim of 1.25 units.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 6);
        cairo_stroke_preserve(cr);
        Source(cr, MapPalette::Ink());
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
    }
}

}  // namespace gw
