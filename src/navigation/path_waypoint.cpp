/*
 * Registers a waypoint's turn flag, wait time and reached event with their descriptions; nothing
 * here acts on them, so whatever follows the path has to read them and raise the event.
 */
#include "navigation/path_waypoint.h"

namespace gw {

void PathWaypoint::Describe(TypeBuilder<PathWaypoint>& t) {
    t.Field("rotate", &PathWaypoint::rotate)
        .Description(
            "Whether or not an agent should rotate to match the angle of the waypoint when they reach it");
    t.Field("waitTime", &PathWaypoint::waitTime)
        .Description(
            "The time an agent following this path should stop and wait when they reach this waypoint.");
    t.Field("OnWaypointReached", &PathWaypoint::OnWaypointReached)
        .Description("The event that is called when this waypoint is reached");
}

}  // namespace gw
