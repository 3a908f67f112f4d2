#pragma once

#include <vector>

#include "platform/math.h"
#include "report/run_trace.h"

namespace gw {

// The walls of a scene's level as the map draws them, seen from above, to cut the lines drawn across
// them: a wall check stops at the first wall it meets at its height, and nothing goes past the level's
// edge.
class MapWalls {
  public:
    explicit MapWalls(const RunTrace& trace);

    // Where the line from..to first meets a wall or the level's edge, else to. A wall the line starts in
    // does not stop it.
    Vec3 Clip(Vec3 from, Vec3 to) const;

  private:
    struct Outline {
        std::vector<Vec2> corners;  // counter-clockwise in x and z
        float bottom, top;
    };
    std::vector<Outline> walls_;
    bool bounded_ = false;
    Vec2 minimum_{0}, maximum_{0};  // the level's extent
};

}  // namespace gw
