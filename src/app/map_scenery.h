#pragma once

#include "app/map_labels.h"
#include "app/map_view.h"
#include "app/run_trace.h"

typedef struct _cairo cairo_t;

namespace gw {

// Draws the scene's props on the map: each light as a glow whose inner disc is its dimmest and outer
// ring its brightest intensity over the run, and each sprite as a small card in its last tint, mirrored
// cards marked with a bar on their left. Both are named.
class MapScenery {
  public:
    MapScenery(cairo_t* cr, const RunTrace& trace, const MapView& view, MapLabels& labels)
        : cr_(cr), trace_(trace), view_(view), labels_(labels) {}

    void Paint();

  private:
    void Light(const std::string& path, const RunTrace::Scenery& prop);
    void Sprite(const std::string& path, const RunTrace::Scenery& prop);

    cairo_t* cr_;
    const RunTrace& trace_;
    const MapView& view_;
    MapLabels& labels_;
};

}  // namespace gw
