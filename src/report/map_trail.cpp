/*
 * Draws the path of the player or an NPC as coloured lines, one per stretch of unbroken movement
 * in one activity. Draw cuts the samples into stretches, ActivityAt names the activity at a time,
 * and Stroke paints a stretch or, where there was hardly any movement, may append a dot to the
 * caller's list instead.
 */
#include "report/map_trail.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "report/map_palette.h"

namespace gw {

MapTrail::MapTrail(cairo_t* cr, const MapView& view, std::vector<RunTrace::Activity> changes, bool player)
    : cr_(cr), view_(view), changes_(std::move(changes)), player_(player) {
    // ActivityAt's binary search needs this order. Being stable, the sort keeps changes at the
    // same time as they came, and the last of them wins.
    std::stable_sort(changes_.begin(), changes_.end(),
                     [](const RunTrace::Activity& a, const RunTrace::Activity& b) { return a.t < b.t; });
}

std::string MapTrail::ActivityAt(double t) const {
    if (player_ || changes_.empty()) return {};
    // The small margin lets a change at the sample's own time count despite rounding.
    const auto next = std::upper_bound(changes_.begin(), changes_.end(), t + 1e-6,
                                       [](double at, const RunTrace::Activity& a) { return at < a.t; });
    // Before the first change: what it started as.
    return next == changes_.begin() ? changes_.front().activity : std::prev(next)->activity;
}

void MapTrail::Stroke(const Points& points, const std::string& activity, std::vector<Dot>& dots) const {
    if (points.empty()) return;
    const Color color = player_ ? MapPalette::Player() : MapPalette::Activity(activity);
    double left = points[0].first, right = left, top = points[0].second, bottom = top;
    for (const auto& [x, y] : points) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
    const double width = player_ ? 4.5 : 3.2;
    // Measured by extent, not from start to end, so a walk that returns to its start is still a
    // line. Shuffling within 3 by 2 units is not.
    if (right - left < 4 && bottom - top < 4) {
        // Standing calm is what NPCs do most; dots for it would only bury the markers.
        if (!player_ && activity != "calm")
            dots.push_back({(left + right) / 2, (top + bottom) / 2, width + 2, color});
        return;
    }
    cairo_new_path(cr_);
    cairo_move_to(cr_, points[0].first, points[0].second);
    for (size_t i = 1; i < points.size(); ++i)
        cairo_line_to(cr_, points[i].first, points[i].second);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    // A dark casing sets trails apart from the thin debug lines and keeps light colours visible.
    cairo_set_source_rgba(cr_, 0.1, 0.1, 0.1, 0.4);
    cairo_set_line_width(cr_, width + 2);
    cairo_stroke_preserve(cr_);
    cairo_set_source_rgba(cr_, color.r, color.g, color.b, color.a);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void MapTrail::Draw(const std::vector<RunTrace::Sample>& samples, std::vector<Dot>& dots) const {
    if (samples.empty()) return;
    Points points{{view_.X(samples.front().position), view_.Y(samples.front().position)}};
    std::string activity = ActivityAt(samples.front().t);
    for (size_t i = 1; i < samples.size(); ++i) {
        const RunTrace::Sample &before = samples[i - 1], &s = samples[i];
        const double x = view_.X(s.position), y = view_.Y(s.position);
        // A missing frame or a jump too far for the time passed breaks the line: 0.02 s allows 2.3
        // world units, so a teleport leaves no stroke across the map.
        const bool gap =
            s.frame != before.frame + 1 || Distance(s.position, before.position) > 2 + 15 * (s.t - before.t);
        std::string now = ActivityAt(s.t);
        if (gap || now != activity) {
            if (!gap) points.push_back({x, y});  // stretches meet where the activity changed
            Stroke(points, activity, dots);
            points = {{x, y}};
            activity = std::move(now);
            continue;
        }
        // Points closer than the line is wide add nothing but size, above all to an SVG.
        const auto [lx, ly] = points.back();
        // Measured from the last point kept, so slow steps add up until they count. The final
        // sample is kept regardless, so that the trail reaches its end.
        if (std::hypot(x - lx, y - ly) >= 1.5 || i + 1 == samples.size()) points.push_back({x, y});
    }
    Stroke(points, activity, dots);
}

}  // namespace gw
