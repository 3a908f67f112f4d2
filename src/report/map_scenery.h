#pragma once

#include <map>
#include <set>
#include <string>

#include "report/map_labels.h"
#include "report/map_view.h"
#include "report/run_trace.h"

typedef struct _cairo cairo_t;

namespace gw {

// Draws the scene's props on the map: each light as a glow whose inner disc is its dimmest and outer
// ring its brightest intensity over the run, and each sprite as a small card in its last tint, mirrored
// cards marked with a bar on their left. Each is named once, by the object it draws: not again where it
// is a prop, a trigger volume or a customer the map names already, a lamp's light by its lamp, and the
// copies a spawner laid out by what they are copies of.
class MapScenery {
  public:
    MapScenery(cairo_t* cr, const RunTrace& trace, const MapView& view, MapLabels& labels);

    // The label of the drawing at path, empty where something else names it.
    std::string Name(const std::string& path) const;

    void Paint();

  private:
    bool IsProp(const std::string& path) const;  // the object of a prop, or below it
    void Light(const std::string& path, const RunTrace::Scenery& prop);
    void Sprite(const std::string& path, const RunTrace::Scenery& prop);

    cairo_t* cr_;
    const RunTrace& trace_;
    const MapView& view_;
    MapLabels& labels_;
    std::map<std::string, std::string> copyNames_;  // the drawings of a spawner's copies: their labels
    std::set<std::string> customers_;
    std::map<std::string, int>
        drawnUnder_;  // by object path: how many lights and sprites it and those below hold
};

}  // namespace gw
