/*
 * Renders a run into a picture file by way of a temporary beside it. DrawMap opens the temporary,
 * picks an SVG or an image surface, has Paint lay out map, timeline and legend on it, and commits
 * the file once cairo reports success. Both formats reach the file through WriteToStream, the PNG
 * in one call after painting and the SVG at the latest when its surface is finished.
 */
#include "report/map_drawing.h"

#include <cairo-svg.h>
#include <cairo.h>
#include <fmt/format.h>

#include <memory>
#include <ostream>

#include "report/map_legend.h"
#include "report/map_painter.h"
#include "report/map_palette.h"
#include "report/map_shift.h"
#include "report/map_view.h"
#include "report/output_file.h"
#include "report/output_target.h"

namespace gw {

namespace {

constexpr double kPanelWidth = 300;

// Cairo's write callback; closure is the output stream. Reporting a failed write as an error
// status is how a full disk, say, gets back to DrawMap through cairo.
cairo_status_t WriteToStream(void* closure, const unsigned char* data, unsigned int length) {
    auto& out = *static_cast<std::ostream*>(closure);
    out.write(reinterpret_cast<const char*>(data), length);
    return out ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

void Paint(cairo_t* cr, const RunTrace& trace) {
    cairo_set_source_rgb(cr, 0.98, 0.98, 0.97);
    cairo_paint(cr);
    Vec2 minimum, maximum;
    MapPainter::Bounds(trace, minimum, maximum);
    // With a width of 1600 this is 1284, so the map area runs from 16 to 1268.
    const double panelLeft = kMapWidth - kPanelWidth - 16;
    // A serving game's timeline goes under the map.
    const double timeline = MapShift::TimelineHeight(trace);
    const MapLabelLayout::Box area{16, 80, panelLeft - 16, kMapHeight - 20 - timeline};
    const MapView view(minimum, maximum, area.left, area.top, area.right - area.left, area.bottom - area.top);
    // Wall checks and view cones reach past the level; the panel beside it stays clear.
    cairo_save(cr);
    cairo_rectangle(cr, area.left, area.top, area.right - area.left, area.bottom - area.top);
    cairo_clip(cr);
    MapPainter painter(cr, trace, view, area);
    painter.Paint();
    // The clip must be lifted here, since the timeline and the legend lie outside the map area.
    cairo_restore(cr);
    if (timeline > 0) MapShift(cr, trace).Timeline(area.left, area.bottom + 4, area.right - area.left);
    // The legend comes after the painter because its title tells how many labels the painter left
    // out.
    MapLegend(cr, trace, view, panelLeft, kPanelWidth, painter.LabelsLeftOut()).Paint();
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

}  // namespace

bool DrawMap(const RunTrace& trace, const std::filesystem::path& out, std::string& error) {
    const auto fail = [&](const std::string& reason) {
        error = fmt::format("grimwalk: cannot write the map '{}': {}", out.string(), reason);
        return false;
    };
    if (const std::string refusal = OutputRefusal(out, {}); !refusal.empty()) return fail(refusal);
    std::string reason;
    const std::unique_ptr<OutputFile> file = OutputFile::Beside(out, reason);
    if (!file) return fail(reason);
    // Compared exactly, so a name ending in ".SVG" gets a PNG.
    const bool svg = out.extension() == ".svg";
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        svg ? cairo_svg_surface_create_for_stream(WriteToStream, &file->Stream(), kMapWidth, kMapHeight)
            : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kMapWidth, kMapHeight));
    if (svg) cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
    {
        // The context lives in a scope of its own, so it has let go of the surface before the
        // surface is written and finished.
        std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
        Paint(cr.get(), trace);
    }
    cairo_status_t status =
        svg ? CAIRO_STATUS_SUCCESS
            : cairo_surface_write_to_png_stream(surface.get(), WriteToStream, &file->Stream());
    cairo_surface_finish(surface.get());  // the SVG is written out here
    // Asked only when nothing failed before, so that a PNG write error is not replaced by the
    // surface's own status.
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface.get());
    if (status != CAIRO_STATUS_SUCCESS) {
        // A write the file refused is told with its reason; the half-drawn map goes with the temporary.
        if (!file->Close(reason)) return fail(reason);
        return fail(cairo_status_to_string(status));
    }
    // The right side runs only when the commit fails; fail fills in error and returns false.
    return file->Commit(reason) || fail(reason);
}

}  // namespace gw
