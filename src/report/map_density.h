#pragma once

#include "report/map_label_layout.h"
#include "report/map_painter.h"
#include "report/map_view.h"
#include "report/run_trace.h"

typedef struct _cairo cairo_t;

namespace gw {

// Folds a crowd's trails into a picture of where it spent its time: the map's area in small cells, each
// shaded by the NPC-seconds spent in it, a layer for each activity on its own scale, pale calm
// underneath; a layer's darkest cell is where it spent the most time.
class MapDensity {
  public:
    MapDensity(cairo_t* cr, const RunTrace& trace, const MapView& view, const MapPainter::Cast& cast,
               const MapLabelLayout::Box& area);

    void Paint();

  private:
    cairo_t* cr_;
    const RunTrace& trace_;
    const MapView& view_;
    const MapPainter::Cast& cast_;
    MapLabelLayout::Box area_;
};

// The legend's sample of a layer: a ramp from little to much time, in the activity's colour.
void DensitySwatch(cairo_t* cr, double x, double y, Color color);

}  // namespace gw
