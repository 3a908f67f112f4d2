#pragma once

#include <array>
#include <string>
#include <string_view>

#include "navigation/ai_navigation.h"
#include "navigation/path.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/type_info.h"

namespace gw {

// A navigator whose default activity walks its current path once, waypoint by waypoint, from the
// waypoint it was heading for to the end.
class AINavigation_PathFollower : public AINavigation {
  public:
    enum class WaypointEventTiming { ReachedLocation = 0, AfterRotate = 1, AfterWait = 2, Never = 3 };
    friend constexpr auto EnumNames(WaypointEventTiming) {
        return std::array<std::string_view, 4>{"ReachedLocation", "AfterRotate", "AfterWait", "Never"};
    }

    static void Describe(TypeBuilder<AINavigation_PathFollower>& t);

    void StartSpecialBehaviour() override;
    void StopSpecialBehaviour() override;

    void FollowCurrentPath(bool startFromBeginning = false);
    void SetPath(Ref<Path> newPath);
    void SetWaypointIndex(int newIndex);

    Ref<Path> currentPath;
    WaypointEventTiming waypointEventTiming = WaypointEventTiming::AfterRotate;

  protected:
    void OnCreate() override;
    void OnFirstFrame() override;

    Routine FollowPath();

    static constexpr float waypointReachedDistance = 0.1f;
    bool following = false;
    RoutineHandle currentFollowPath;
    int currentWaypointIndex = 0;

  private:
    void RunWaypointEvents(const Ref<PathWaypoint>& waypoint, WaypointEventTiming when) const;
    std::string PathDescription() const;

    // Bumped whenever the walk is stopped or restarted, so that a walk replaced from inside one of
    // its own waypoint callbacks goes no further.
    unsigned walk_ = 0;
};

}  // namespace gw
