#pragma once

#include <vector>

#include "navigation/path_waypoint.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/type_info.h"

namespace gw {

// A walking route: the waypoints on the path's object and its descendants, in walking order.
class Path : public Component {
  public:
    static void Describe(TypeBuilder<Path>& t);

    void AddWaypoint(Ref<PathWaypoint> newWaypoint, int index = -1);
    void RemoveWaypoint(int indexToRemove);
    void RemoveWaypoint(Ref<PathWaypoint> waypointToRemove);
    void GenerateList();
    // What an editor's scene view shows: the route as yellow lines for one frame; runs draw it
    // only when asked, so traces are not flooded with it.
    void DrawPath();

    std::vector<Ref<PathWaypoint>> Waypoints;
    bool autoRename = false;

  protected:
    bool autoRegen = false;  // regenerate the list each time the path is drawn
};

}  // namespace gw
