#pragma once

#include <string>
#include <utility>
#include <vector>

#include "report/map_view.h"
#include "report/run_trace.h"

typedef struct _cairo cairo_t;

namespace gw {

// Draws where one object went: a stroke per stretch of one activity, in that activity's colour (the
// player's in one colour), broken where the object vanished or jumped.
class MapTrail {
  public:
    // Where an NPC stood still doing something: too short to see as a line, so shown as a dot.
    struct Dot {
        double x, y, radius;
        Color color;
    };

    // changes: the NPC's activity changes in time order; the player has none.
    MapTrail(cairo_t* cr, const MapView& view, std::vector<RunTrace::Activity> changes, bool player);

    // Strokes the trail now; the dots are left for the caller to draw over what comes next.
    void Draw(const std::vector<RunTrace::Sample>& samples, std::vector<Dot>& dots) const;

  private:
    using Points = std::vector<std::pair<double, double>>;
    std::string ActivityAt(double t) const;
    void Stroke(const Points& points, const std::string& activity, std::vector<Dot>& dots) const;

    cairo_t* cr_;
    const MapView& view_;
    std::vector<RunTrace::Activity> changes_;
    bool player_;
};

}  // namespace gw
