#pragma once

#include <string_view>
#include <vector>

#include "report/map_labels.h"
#include "report/map_painter.h"
#include "report/map_view.h"
#include "report/run_trace.h"

typedef struct _cairo cairo_t;

namespace gw {

// Draws what the player deals with: the trigger volumes as dashed outlines and the props with a marker
// of their kind, each with its object's name (a prop and its own volume share one).
class MapProps {
  public:
    MapProps(cairo_t* cr, const RunTrace& trace, const MapView& view, MapLabels& labels,
             const MapPainter::Cast& cast);

    // The volumes the map draws: not those that ride on a cast member that moves (a walking NPC's ears
    // would be drawn where they were only as the scene loaded), nor those of no size.
    static std::vector<const RunTrace::Trigger*> DrawnTriggers(const RunTrace& trace,
                                                               const MapPainter::Cast& cast);

    void Draw();    // the outlines and markers, whose places labels then keep clear of
    void Labels();  // the names, once the story's labels have had their pick

  private:
    void Outline(const RunTrace::Trigger& trigger);

    cairo_t* cr_;
    const RunTrace& trace_;
    const MapView& view_;
    MapLabels& labels_;
    std::vector<const RunTrace::Trigger*> triggers_;
    struct Spot {
        double x, y;
    };
    std::vector<Spot> spots_;  // where each prop's marker went: beside another one on the same spot
};

// A prop's marker centred on (x, y), and what the legend calls its kind; a kind not known gets a plain
// dot and "something else".
void PropMarker(cairo_t* cr, std::string_view kind, double x, double y, double size);
std::string_view PropKindText(std::string_view kind);

}  // namespace gw
