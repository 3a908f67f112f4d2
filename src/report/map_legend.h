#pragma once

#include <functional>
#include <string>
#include <vector>

#include "report/map_view.h"
#include "report/run_trace.h"

typedef struct _cairo cairo_t;

namespace gw {

// What explains the map, beside it: the title, the key to colours and marks, the events in time order,
// a scale bar and the north arrow. It lives in its own panel so it never covers the run.
class MapLegend {
  public:
    // The panel's left edge and width in picture units; it spans the picture's height below the title.
    // labelsLeftOut: how many of the map's labels found no room.
    MapLegend(cairo_t* cr, const RunTrace& trace, const MapView& view, double left, double width,
              size_t labelsLeftOut = 0);

    // The key's rows as "Heading: row", only those of what the map draws for this trace.
    static std::vector<std::string> KeyRows(const RunTrace& trace);

    void Paint();

  private:
    // A row of the key: its text and its sample, drawn with the row's left edge and middle at (x, y).
    struct Row {
        std::string text;
        std::function<void(cairo_t* cr, double x, double y)> sample;
    };
    struct Section {
        std::string heading;
        std::vector<Row> rows;
    };
    static std::vector<Section> Sections(const RunTrace& trace);
    static Section ContractSection(const RunTrace& trace);
    static Section ShiftSection(const RunTrace& trace);

    void Title();
    double Key(double y);
    double EventList(double y);
    void ScaleBar(double y);

    cairo_t* cr_;
    const RunTrace& trace_;
    const MapView& view_;
    double left_, width_;
    size_t labelsLeftOut_;
};

}  // namespace gw
