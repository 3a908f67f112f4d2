/*
 * Draws customers on the map and, in a strip of its own, a timeline of clocks and visits. Both
 * read the one ShiftStory taken from the trace at construction and can be called independently.
 * TimelineHeight is static and works the story out again, so a caller can size the picture before
 * a MapShift exists. Timeline relies on that same height for its panel and tick lines, so a change
 * to the row layout has to be made in both.
 */
#include "report/map_shift.h"

#include <cairo.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <tuple>

#include "report/map_palette.h"
#include "report/map_shapes.h"

namespace gw {

namespace {

constexpr double kMarker = 10;
constexpr double kHeader = 34, kRow = 26, kNames = 90;
constexpr size_t kRows = 10;  // the clocks first, then the visits; the rest are counted

// Clocks and visits share the limit: 2 clocks and 11 visits give 10 rows and leave 3 unshown.
size_t Rows(const ShiftStory& story) {
    return std::min(kRows, story.clocks.size() + story.visits.size());
}

size_t Unshown(const ShiftStory& story) {
    return story.clocks.size() + story.visits.size() - Rows(story);
}

// A round step (1, 2 or 5 times a power of ten) that puts some ten ticks on the span.
double TickStep(double span) {
    // The floor of 1 keeps the logarithm off zero and negative spans. A span of 60 starts from
    // step 1, and 5 is the first multiple that leaves no more than 12 intervals; a span of 90
    // would still have 18 at 5, so it gets 10.
    double step = std::pow(10, std::floor(std::log10(std::max(span, 1.0) / 10)));
    for (const double f : {1.0, 2.0, 5.0})
        if (span / (step * f) <= 12) return step * f;
    return step * 10;
}

std::string Seconds(double t) {
    return fmt::format("{:.1f} s", t);
}

double TextWidth(cairo_t* cr, const std::string& text, double size, bool bold) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // The advance, not the inked width, so that it tells where following text would start. The
    // font must stay the one Text selects, or the layout is measured wrongly.
    return e.x_advance;
}

std::string_view Outcome(const ShiftStory::Visit& visit) {
    // Whether the customer left is asked first: without a leaving time, served is not looked at.
    return !visit.left ? "waiting" : visit.served ? "served" : "walked out";
}

std::string VisitText(const ShiftStory::Visit& visit) {
    if (!visit.left) return fmt::format("waiting from {}", Seconds(visit.arrived));
    const double waited = *visit.left - visit.arrived;
    if (visit.served)
        return fmt::format("{}: served after {}, dishScore {}", Seconds(visit.arrived), Seconds(waited),
                           visit.score);
    return fmt::format("{}: walked out after {}", Seconds(visit.arrived), Seconds(waited));
}

}  // namespace

Color MoodColor(int mood) {
    constexpr Color moods[] = {{0, 0.620f, 0.451f, 1}, {0.902f, 0.624f, 0, 1}, {0.835f, 0.369f, 0, 1}};
    return moods[std::clamp(mood, 0, 2)];
}

void CustomerMarker(cairo_t* cr, std::string_view outcome, double x, double y, double size) {
    const Color fill = outcome == "served"       ? MoodColor(0)
                       : outcome == "walked out" ? MoodColor(2)
                                                 : MapPalette::Unknown();
    // A head and shoulders.
    cairo_new_path(cr);
    // From pi to 2 pi is the upper half of the circle, as y grows downward, and closing the path
    // gives it a flat base. The head is drawn second so that it overlaps the shoulders: at size 10
    // they start 1 below the centre and the head reaches 2 below.
    cairo_arc(cr, x, y + size * 0.95, size * 0.85, std::numbers::pi, 2 * std::numbers::pi);
    cairo_close_path(cr);
    FillAndOutline(cr, fill);
    cairo_new_path(cr);
    cairo_arc(cr, x, y - size * 0.3, size * 0.5, 0, 2 * std::numbers::pi);
    FillAndOutline(cr, fill);
}

MapShift::MapShift(cairo_t* cr, const RunTrace& trace)
    : cr_(cr), trace_(trace), story_(ShiftStory::Of(trace)) {}

double MapShift::TimelineHeight(const RunTrace& trace) {
    const ShiftStory story = ShiftStory::Of(trace);
    if (story.Empty()) return 0;
    // Ten rows and the line for the rest make 34 + 26 * 11 + 12 = 332.
    return kHeader + kRow * double(Rows(story) + (Unshown(story) > 0 ? 1 : 0)) + 12;
}

void MapShift::Customers(const MapView& view, MapLabels& labels) {
    // A customer who came back waited on the same spot: one marker, the visits in one label.
    std::map<std::tuple<std::string, float, float>, std::vector<const ShiftStory::Visit*>> spots;
    // Positions must match exactly to share a marker. The pointers refer into story_.visits, which
    // stays unchanged while they are used. The last visit in story order decides the marker's
    // look.
    for (const ShiftStory::Visit& visit : story_.visits)
        spots[{visit.customer, visit.position.x, visit.position.z}].push_back(&visit);
    for (const auto& [spot, visits] : spots) {
        const double x = view.X(visits.front()->position), y = view.Y(visits.front()->position);
        CustomerMarker(cr_, Outcome(*visits.back()), x, y, kMarker);
        labels.Reserve(x, y, kMarker + 2);
        std::string text = visits.front()->customer;
        for (size_t i = 0; i < visits.size(); ++i)
            text += (i == 0 ? " " : "; ") + VisitText(*visits[i]);
        labels.Add(text, x, y, kMarker + 2, {14, true, MapPalette::Ink()}, MapLabels::Rank::Story);
    }
}

void MapShift::Timeline(double left, double top, double width) {
    if (story_.Empty()) return;
    // The end is kept at least 1 s after the start, so that X below does not divide by zero. X
    // also clamps, which pins times outside the range to the ends of the axis.
    const double from = trace_.sceneStart, to = std::max(std::min(trace_.endTime, trace_.sceneEnd), from + 1);
    const double axisLeft = left + kNames, axisWidth = width - kNames - 8;
    const auto X = [&](double t) {
        return axisLeft + (std::clamp(t, from, to) - from) / (to - from) * axisWidth;
    };

    cairo_new_path(cr_);
    cairo_rectangle(cr_, left, top, width, TimelineHeight(trace_) - 4);
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_fill_preserve(cr_);
    cairo_set_source_rgb(cr_, 0.8, 0.8, 0.8);
    cairo_set_line_width(cr_, 1);
    cairo_stroke(cr_);
    const std::string heading = "The shift, by the clock";
    Text(cr_, heading, left + 10, top + 20, 15, true, MapPalette::Ink());
    const double headingEnd = left + 10 + TextWidth(cr_, heading, 15, true) + 8;
    // Ticks every 5 or 10 s along the top, their times where the heading leaves room.
    const double step = TickStep(to - from), first = std::ceil(from / step) * step;
    // Times are multiplied out from first, not summed, so rounding errors do not build up. A tick
    // whose time would run into the heading keeps its line and loses its text.
    for (int i = 0; first + i * step <= to && i <= 20; ++i) {
        const double t = first + i * step;
        StrokeLine(cr_, X(t), top + 26, X(t), top + TimelineHeight(trace_) - 10, {0.85f, 0.85f, 0.85f, 1}, 1);
        const std::string tick = fmt::format("{:g} s", t);
        const double w = TextWidth(cr_, tick, 11, false);
        if (X(t) - w / 2 > headingEnd)
            Text(cr_, tick, X(t) - w / 2, top + 22, 11, false, {0.4f, 0.4f, 0.4f, 1});
    }
    double y = top + kHeader;
    // An empty or reversed span draws nothing, which the mood bands below rely on. y is captured
    // by reference, so both lambdas follow it from row to row.
    const auto bar = [&](double a, double b, Color color) {
        if (b <= a) return;
        cairo_new_path(cr_);
        cairo_rectangle(cr_, X(a), y + 4, X(b) - X(a), kRow - 10);
        Source(cr_, color);
        cairo_fill(cr_);
    };
    const auto endText = [&](const std::string& text, double at) {
        const double w = TextWidth(cr_, text, 12, false);
        // Text that would pass the right edge goes left of the bar's end instead: with left 0,
        // width 900 and w 80, an end at 830 puts it at 744, not 836.
        const double x = X(at) + 6 + w > left + width - 4 ? X(at) - 6 - w : X(at) + 6;
        Text(cr_, text, x, y + kRow - 9, 12, false, MapPalette::Ink());
    };
    size_t rows = 0;
    for (const ShiftStory::Clock& clock : story_.clocks) {
        if (rows++ >= kRows) break;
        Text(cr_, clock.name, left + 10, y + kRow - 9, 13, true, MapPalette::Ink());
        const double end = clock.over.value_or(to);
        // What the clock would have run without its losses, outlined; the time it ran, filled.
        cairo_new_path(cr_);
        cairo_rectangle(cr_, X(clock.started), y + 4, X(clock.started + clock.length) - X(clock.started),
                        kRow - 10);
        Source(cr_, MapPalette::Trigger(), 0.8);
        cairo_set_line_width(cr_, 1);
        const double dash[] = {4, 3};
        cairo_set_dash(cr_, dash, 2, 0);
        cairo_stroke(cr_);
        // The dash is part of cairo's state; left on, it would break up the loss marks and later
        // lines.
        cairo_set_dash(cr_, nullptr, 0, 0);
        bar(clock.started, end, {0.267f, 0.333f, 0.6f, 0.45f});
        for (const ShiftStory::Clock::Loss& loss : clock.losses) {
            StrokeLine(cr_, X(loss.t), y + 1, X(loss.t), y + kRow - 3, MoodColor(2), 3);
            Text(cr_, fmt::format("\u2212{:g} s", loss.seconds), X(loss.t) + 5, y + kRow - 9, 12, true,
                 MoodColor(2));
        }
        endText(clock.over ? fmt::format("{} {}", clock.ranOut ? "ran out" : "stopped", Seconds(*clock.over))
                           : "still running",
                end);
        y += kRow;
    }
    for (const ShiftStory::Visit& visit : story_.visits) {
        if (rows++ >= kRows) break;
        Text(cr_, visit.customer, left + 10, y + kRow - 9, 13, true, MapPalette::Ink());
        const double end = visit.left.value_or(to);
        // Patience is split into thirds, one per mood, cut off where the visit ends. Arriving at
        // 10 with patience 30 and leaving at 25 gives 10 to 20, 20 to 25 and an empty third band.
        // Waiting beyond the patience adds no colour.
        if (visit.patience > 0) {
            for (int mood = 0; mood < 3; ++mood)
                bar(std::min(end, visit.arrived + visit.patience * mood / 3),
                    std::min(end, visit.arrived + visit.patience * (mood + 1) / 3), MoodColor(mood));
        } else {
            bar(visit.arrived, end, MapPalette::Unknown());
        }
        endText(!visit.left    ? "still waiting"
                : visit.served ? fmt::format("served, dishScore {}", visit.score)
                               : "walked out",
                end);
        y += kRow;
    }
    // y now stands just below the last row, in the extra row that TimelineHeight allows for.
    if (const size_t more = Unshown(story_); more > 0)
        Text(cr_, fmt::format("\u2026 and {} more", more), left + 10, y + kRow - 9, 13, false,
             MapPalette::Ink());
}

}  // namespace gw
