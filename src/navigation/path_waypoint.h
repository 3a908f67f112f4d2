#pragma once

#include "platform/action_list.h"
#include "platform/component.h"
#include "platform/type_info.h"

namespace gw {

// One stop of a path; its position and facing are its object's.
class PathWaypoint : public Component {
  public:
    static void Describe(TypeBuilder<PathWaypoint>& t);

    bool rotate = false;
    float waitTime = 0;
    ActionList OnWaypointReached;
};

}  // namespace gw
