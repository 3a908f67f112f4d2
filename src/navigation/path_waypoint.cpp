/*
 * Registers a stop's rotate flag, wait time and reached callbacks as fields for scene data.
 */
#include "navigation/path_waypoint.h"

namespace gw {

void PathWaypoint::Describe(TypeBuilder<PathWaypoint>& t) {
    t.Field("rotate", &PathWaypoint::rotate);
    t.Field("waitTime", &PathWaypoint::waitTime);
    t.Field("OnWaypointReached", &PathWaypoint::OnWaypointReached);
}

}  // namespace gw
