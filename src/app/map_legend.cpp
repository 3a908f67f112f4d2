#include "app/map_legend.h"

#include <cairo.h>
#include <fmt/format.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>

#include "app/map_drawing.h"
#include "app/map_labels.h"
#include "app/map_minigames.h"
#include "app/map_painter.h"
#include "app/map_palette.h"
#include "app/map_shapes.h"

namespace gw {

namespace {

constexpr double kRow = 22;

void Source(cairo_t* cr, Color c, double alpha = 1) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
}

void Text(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold,
          Color color = MapPalette::Ink()) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    Source(cr, color);
    cairo_show_text(cr, text.c_str());
}

void Stroke(cairo_t* cr, double x0, double y0, double x1, double y1, Color c, double width) {
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    Source(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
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

std::string EventText(const RunTrace::Event& e) {
    if (e.kind == "spotted")
        return fmt::format("{} spots {}", e.npc, e.target.empty() ? "someone" : e.target);
    if (e.kind == "call") return e.npc.empty() ? "The Call" : "The Call by " + e.npc;
    if (e.kind == "arrival") return "Police arrival";
    if (e.kind == "death") return "Death";
    if (e.kind == "note") return e.target + " read";
    if (e.kind == "eliminated" || e.kind == "customer") return MinigameEventText(e);
    return {};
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
    double y = Key(110);
    EventList(y + 14);
    ScaleBar(kMapHeight - 60);
}

void MapLegend::Title() {
    const RunTrace::Scene& scene = trace_.scene;
    std::string title = scene.given && !scene.name.empty() ? scene.name : "unnamed scene";
    if (scene.given) title += fmt::format(" \u2014 seed {}", scene.seed);
    title += fmt::format(" \u2014 {:.1f} s", trace_.endTime);
    Text(cr_, title, 24, 44, 28, true);
    std::string note =
        fmt::format("{} frames, seen from above: north (+z) up, +x to the right", trace_.frames);
    if (!trace_.ended) note += " \u2014 the trace has no end record: the run stopped early";
    if (trace_.events.size() > MapPainter::kDetailedEvents)
        note += fmt::format(" \u2014 labels and view cones for the first {} of {} events",
                            MapPainter::kDetailedEvents, trace_.events.size());
    Text(cr_, note, 24, 66, 14, false, {0.4f, 0.4f, 0.4f, 1});
}

double MapLegend::Key(double y) {
    const double x = left_ + 16, tx = left_ + 56;
    auto header = [&](const std::string& text) {
        Text(cr_, text, x, y, 15, true);
        y += kRow;
    };
    auto row = [&](const std::string& text) {
        Text(cr_, text, tx, y, 13.5, false);
        y += kRow;
    };

    header("What each NPC was doing");
    for (std::string_view activity : MapPalette::activities) {
        Stroke(cr_, x, y - 5, x + 30, y - 5, MapPalette::Activity(activity), 4);
        row(std::string(activity));
    }
    if (HasUnknownActivity(trace_)) {
        Stroke(cr_, x, y - 5, x + 30, y - 5, MapPalette::Unknown(), 4);
        row("not recorded");
    }
    Stroke(cr_, x, y - 5, x + 30, y - 5, MapPalette::Player(), 5);
    row("the player");
    StartRing(cr_, x + 6, y - 5, MapPalette::Ink());
    EndDot(cr_, x + 24, y - 5, MapPalette::Ink());
    row("start, end (names at the start)");
    y += 8;

    header("The level");
    Swatch(cr_, x, y, MapPalette::Wall(), MapPalette::Wall());
    row("walls and buildings");
    Swatch(cr_, x, y, MapPalette::Ground(), {0.7f, 0.7f, 0.7f, 1});
    row("ground");
    Swatch(cr_, x, y, MapPalette::NavMesh(), MapPalette::NavMeshEdge());
    row("walkable (navigation mesh)");
    const double dash[] = {6, 4};
    cairo_set_dash(cr_, dash, 2, 0);
    Stroke(cr_, x, y - 5, x + 30, y - 5, MapPalette::PathLine(), 1.8);
    cairo_set_dash(cr_, nullptr, 0, 0);
    NumberedDot(cr_, x + 15, y - 5, 1);
    row("path and its waypoints");
    HouseMarker(cr_, x + 15, y - 5, 8, MapPalette::Activity("hiding"));
    row("hiding spot");
    y += 8;

    header("Flee wall checks");
    const struct {
        Color color;
        const char* text;
    } checks[] = {{Color::Green(), "away from the threat"},
                  {Color::Yellow(), "forward and to the sides"},
                  {Color::Blue(), "back"},
                  {Color::Red(), "the chosen flee point"}};
    for (const auto& check : checks) {
        Stroke(cr_, x, y - 5, x + 30, y - 5, check.color, 2);
        row(check.text);
    }
    y += 8;

    header("Events");
    cairo_new_path(cr_);
    cairo_move_to(cr_, x + 4, y - 5);
    cairo_arc(cr_, x + 4, y - 5, 32, -0.3, 0.3);
    cairo_close_path(cr_);
    Source(cr_, MapPalette::ViewCone(), 0.3);
    cairo_fill_preserve(cr_);
    Source(cr_, MapPalette::ViewCone(), 0.8);
    cairo_set_line_width(cr_, 1);
    cairo_stroke(cr_);
    EventMarker(cr_, "spotted", x + 4, y - 5, 6);
    row("spotted, with the view cone");
    const struct {
        const char* kind;
        const char* text;
    } kinds[] = {{"call", "The Call (to the police)"},
                 {"arrival", "police arrival"},
                 {"death", "death"},
                 {"note", "a note read"},
                 {"eliminated", "eliminated (bonk contract)"},
                 {"customer", "a customer's visit"},
                 {"spawned", "laid out by a spawner"}};
    for (const auto& kind : kinds) {
        EventMarker(cr_, kind.kind, x + 15, y - 5, 7);
        row(kind.text);
    }
    return y;
}

double MapLegend::EventList(double y) {
    const double x = left_ + 16;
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
    double step = std::pow(10, std::floor(std::log10(metres)));
    for (double f : {5.0, 2.0, 1.0}) {
        if (f * step <= metres) {
            step *= f;
            break;
        }
    }
    const double length = step * view_.Scale();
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
