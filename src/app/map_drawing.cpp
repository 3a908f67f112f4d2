/*
 * Renders a trace to one PNG or SVG file through cairo. DrawMap prepares the folder, a temporary
 * file and a surface, Paint fills the surface, and WriteToStream carries cairo's bytes into the
 * file. The order at the end matters: encode, finish the surface, close the file, and only then
 * rename, since each step can still bring up a failure of the one before.
 */
#include "app/map_drawing.h"

#include <cairo-svg.h>
#include <cairo.h>
#include <fmt/format.h>

#include <fstream>
#include <memory>
#include <system_error>

#include "app/map_legend.h"
#include "app/map_painter.h"
#include "app/map_palette.h"
#include "app/map_view.h"

namespace gw {

namespace {

constexpr double kPanelWidth = 300;

// The closure is DrawMap's ofstream. A failed write is handed back as a cairo status, which
// DrawMap later finds in the PNG call's result or on the SVG surface.
cairo_status_t WriteToStream(void* closure, const unsigned char* data, unsigned int length) {
    auto& out = *static_cast<std::ofstream*>(closure);
    out.write(reinterpret_cast<const char*>(data), length);
    return out ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

void Paint(cairo_t* cr, const RunTrace& trace) {
    // Covers the whole picture first; an ARGB32 image starts out transparent.
    cairo_set_source_rgb(cr, 0.98, 0.98, 0.97);
    cairo_paint(cr);
    Vec2 minimum, maximum;
    MapPainter::Bounds(trace, minimum, maximum);
    const double panelLeft = kMapWidth - kPanelWidth - 16;
    // The map's box starts at 16 and is panelLeft - 32 wide, so it ends at panelLeft - 16, leaving
    // a gap of 16 before the panel. The clip below uses the same four numbers; change them
    // together.
    const MapView view(minimum, maximum, 16, 80, panelLeft - 32, kMapHeight - 100);
    // Wall checks and view cones reach past the level; the panel beside it stays clear.
    cairo_save(cr);
    cairo_rectangle(cr, 16, 80, panelLeft - 32, kMapHeight - 100);
    cairo_clip(cr);
    MapPainter(cr, trace, view).Paint();
    cairo_restore(cr);
    // Painted after the restore, as the clip would otherwise cut the whole panel away.
    MapLegend(cr, trace, view, panelLeft, kPanelWidth).Paint();
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

}  // namespace

bool DrawMap(const RunTrace& trace, const std::filesystem::path& out, std::string& error) {
    std::error_code failed;
    if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), failed);
    if (failed) {
        error = fmt::format("grimwalk: cannot write the map '{}': {}", out.string(), failed.message());
        return false;
    }
    if (std::filesystem::is_directory(out, failed)) {
        error = fmt::format("grimwalk: cannot write the map '{}': it is a folder", out.string());
        return false;
    }
    // Drawn beside the target and renamed over it, so a failed write never leaves half a map.
    std::filesystem::path part = out;
    // Appended to the full name, so map.png is drawn as map.png.part in the same folder, where a
    // rename need not cross file systems.
    part += ".part";
    std::ofstream file(part, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = fmt::format("grimwalk: cannot write the map '{}'", out.string());
        return false;
    }
    // Taken from the target, as the temporary file's extension is .part. The match is exact: .SVG
    // gives a PNG.
    const bool svg = out.extension() == ".svg";
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        svg ? cairo_svg_surface_create_for_stream(WriteToStream, &file, kMapWidth, kMapHeight)
            : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kMapWidth, kMapHeight));
    if (svg) cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
    {
        std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
        Paint(cr.get(), trace);
    }
    // The PNG is encoded here, while the surface can still be read. An SVG has nothing to report
    // until it is finished.
    cairo_status_t status =
        svg ? CAIRO_STATUS_SUCCESS : cairo_surface_write_to_png_stream(surface.get(), WriteToStream, &file);
    cairo_surface_finish(surface.get());  // the SVG is written out here
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface.get());
    // Closing flushes what the stream still buffers, so a full disk may show only now; the stream
    // is tested after this.
    file.close();
    if (status == CAIRO_STATUS_SUCCESS && file) std::filesystem::rename(part, out, failed);
    if (status != CAIRO_STATUS_SUCCESS || !file || failed) {
        error = fmt::format("grimwalk: cannot write the map '{}': {}", out.string(),
                            status != CAIRO_STATUS_SUCCESS ? cairo_status_to_string(status)
                            : failed                       ? failed.message()
                                                           : "write failed");
        // A separate code, so that a failed clean-up does not touch the error being reported.
        std::error_code ignored;
        std::filesystem::remove(part, ignored);
        return false;
    }
    return true;
}

}  // namespace gw
