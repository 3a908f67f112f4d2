#pragma once

#include "app/map_view.h"
#include "app/run_trace.h"

typedef struct _cairo cairo_t;

namespace gw {

// What explains the map, beside it: the title, the key to colours and marks, the events in time order,
// a scale bar and the north arrow. It lives in its own panel so it never covers the run.
class MapLegend {
  public:
    // The panel's left edge and width in picture units; it spans the picture's height below the title.
    MapLegend(cairo_t* cr, const RunTrace& trace, const MapView& view, double left, double width);

    void Paint();

  private:
    void Title();
    double Key(double y);
    double EventList(double y);
    void ScaleBar(double y);

    cairo_t* cr_;
    const RunTrace& trace_;
    const MapView& view_;
    double left_, width_;
};

}  // namespace gw
