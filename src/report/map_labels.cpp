/*
 * Collects label requests and turns them into text in one go. Add only queues; Write sorts by
 * rank, measures each label, asks the layout for room, and draws a leader where needed and then
 * the text. Marks are reserved in the same layout, so they have to be there before Write.
 */
#include "report/map_labels.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace gw {

namespace {

constexpr double kPad = 2;  // the halo's room around the letters

// Used for measuring and for writing alike, so that the text drawn has the width room was made
// for.
void SetFont(cairo_t* cr, const MapLabels::Style& style) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, style.size);
}

// The leader from the edge of the point's circle to the nearest point of the box.
void Leader(cairo_t* cr, double x, double y, double radius, const MapLabelLayout::Box& box) {
    // Clamping the point into the box gives the box's nearest point: from (100, 100) to a box at
    // 130 to 180 by 90 to 108 that is (130, 100), and with a radius of 6 the line starts at x =
    // 106.
    const double bx = std::clamp(x, box.left, box.right), by = std::clamp(y, box.top, box.bottom);
    const double length = std::hypot(bx - x, by - y);
    // Nothing to join when the box touches the circle; this also keeps a length of zero out of the
    // division.
    if (length <= radius) return;
    const double fx = x + (bx - x) * radius / length, fy = y + (by - y) * radius / length;
    cairo_new_path(cr);
    cairo_move_to(cr, fx, fy);
    cairo_line_to(cr, bx, by);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_set_line_width(cr, 3);
    // The path is kept, so the thin dark line runs down the middle of the wide white one.
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, 0.25, 0.25, 0.25, 0.85);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// Writes text with its baseline starting at (x, y).
void WriteText(cairo_t* cr, const std::string& text, double x, double y, const MapLabels::Style& style) {
    SetFont(cr, style);
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    // Half of this width falls outside the letters: size 14 gives a line of 3.5, so a halo of
    // 1.75, within kPad.
    cairo_set_line_width(cr, std::max(2.5, style.size / 4));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, style.color.r, style.color.g, style.color.b, style.color.a);
    cairo_fill(cr);
}

}  // namespace

MapLabels::MapLabels(cairo_t* cr, const MapLabelLayout::Box& bounds) : cr_(cr), layout_(bounds) {}

void MapLabels::Reserve(double x, double y, double radius) {
    layout_.Reserve({x - radius, y - radius, x + radius, y + radius});
}

void MapLabels::Add(const std::string& text, double x, double y, double radius, const Style& style,
                    Rank rank) {
    if (text.empty()) return;
    // Looking for room for thousands of labels would take minutes, and they would fill the map anyway.
    if (labels_.size() == kMostLabels) {
        ++beyondMost_;
        return;
    }
    labels_.push_back({text, x, y, radius, style, rank});
}

size_t MapLabels::Write() {
    // Stable, so labels of equal rank keep the order they were asked for.
    std::stable_sort(labels_.begin(), labels_.end(),
                     [](const Label& a, const Label& b) { return a.rank < b.rank; });
    size_t leftOut = std::exchange(beyondMost_, 0);
    for (const Label& label : labels_) {
        SetFont(cr_, label.style);
        cairo_text_extents_t extents;
        cairo_text_extents(cr_, label.text.c_str(), &extents);
        // The height comes from the font size, not from the letters, so labels of one style are
        // equally high: size 14 gives 18.
        const double w = extents.x_advance + 2 * kPad, h = label.style.size + 2 * kPad;
        const std::optional<MapLabelLayout::Spot> spot = layout_.Place(label.x, label.y, label.radius, w, h);
        if (!spot) {
            ++leftOut;
            continue;
        }
        if (spot->leader) Leader(cr_, label.x, label.y, label.radius, spot->box);
        WriteText(cr_, label.text, spot->box.left + kPad, spot->box.top + kPad + label.style.size * 0.8,
                  label.style);
    }
    // The queue is emptied but the layout keeps its taken boxes, so a later Write would still
    // avoid this text.
    labels_.clear();
    return leftOut;
}

}  // namespace gw
