/*
 * Steers the base navigator along currentPath: for each waypoint FollowPath sets the target,
 * switches to Chasing and compares distances every frame until the NPC is there. The waypoint's
 * turn and pause then run as base routines on wait slot 0, and the walk goes on once waiting() is
 * false. Waypoint events may call back into this class, so the walk compares walk_ after each of
 * them. currentWaypointIndex follows the walk, which lets a stopped one resume where it was.
 */
#include "navigation/ai_navigation_path_follower.h"

#include <string>

#include "platform/scene_object.h"
#include "platform/world.h"

namespace gw {

void AINavigation_PathFollower::Describe(TypeBuilder<AINavigation_PathFollower>& t) {
    t.Inherit<AINavigation>();
    t.Field("currentPath", &AINavigation_PathFollower::currentPath)
        .Description("The path of waypoints that the agent is currently set up to follow");
    t.Field("waypointEventTiming", &AINavigation_PathFollower::waypointEventTiming)
        .Description("When to run waypoint events in the AI navigation process");
    t.Op("FollowCurrentPath", &AINavigation_PathFollower::FollowCurrentPath,
         {Arg("startFromBeginning", false)});
    t.Op("SetPath", &AINavigation_PathFollower::SetPath, {Arg("newPath")});
    t.Op("SetWaypointIndex", &AINavigation_PathFollower::SetWaypointIndex, {Arg("newIndex")});
}

void AINavigation_PathFollower::OnCreate() {
    debugLogTag = "AI Path Follower - ";
    AINavigation::OnCreate();
}

void AINavigation_PathFollower::OnFirstFrame() {
    // Has to run before the walk starts, since it points navTarget at the NPC itself and would
    // overwrite a waypoint set earlier.
    AINavigation::OnFirstFrame();
    FollowCurrentPath(true);
}

void AINavigation_PathFollower::StartSpecialBehaviour() {
    AINavigation::StartSpecialBehaviour();
    FollowCurrentPath(false);
}

// Ends the walk but leaves currentWaypointIndex, navTarget and both states as they are, so
// StartSpecialBehaviour later heads for the same waypoint.
void AINavigation_PathFollower::StopSpecialBehaviour() {
    AINavigation::StopSpecialBehaviour();
    ++walk_;
    StopRoutine(currentFollowPath);
    following = false;
}

void AINavigation_PathFollower::FollowCurrentPath(bool startFromBeginning) {
    following = false;
    // Raised before the new routine starts, because FollowPath copies walk_ at its beginning to
    // recognise itself by.
    ++walk_;
    if (currentFollowPath) StopRoutine(currentFollowPath);
    if (startFromBeginning) currentWaypointIndex = 0;
    currentFollowPath = StartRoutine(FollowPath());
}

// Neither restarts the walk nor resets the index. A running walk notices the new path at its next
// step: after waypoint 2 of the old path it goes to waypoint 3 of the new one.
void AINavigation_PathFollower::SetPath(Ref<Path> newPath) {
    currentPath = newPath;
}

// Meant for the next FollowCurrentPath(false). A running walk counts with its own variable and
// overwrites this value at its next waypoint.
void AINavigation_PathFollower::SetWaypointIndex(int newIndex) {
    currentWaypointIndex = newIndex;
}

std::string AINavigation_PathFollower::PathDescription() const {
    const Path* path = currentPath.Get();
    return path == nullptr ? std::string("null") : path->Name() + " (Path)";
}

void AINavigation_PathFollower::RunWaypointEvents(const Ref<PathWaypoint>& waypoint,
                                                  WaypointEventTiming when) const {
    // Each waypoint passes here three times, once per stage, and at most one stage matches; with
    // Never none does.
    if (waypointEventTiming != when) return;
    if (PathWaypoint* w = waypoint.Get()) w->OnWaypointReached.Invoke();
}

Routine AINavigation_PathFollower::FollowPath() {
    const unsigned walk = walk_;
    if (currentPath.Get() == nullptr) {
        ShowDebugLog(Name() + " cannot follow path because currentPath is null! Aborting.");
        co_return;
    }
    ShowDebugLog(Name() + " is now following path: " + PathDescription());
    following = true;
    // A negative index, which SetWaypointIndex lets through, is just as far out of bounds.
    if (currentWaypointIndex < 0 || size_t(currentWaypointIndex) >= currentPath->Waypoints.size()) {
        // With five waypoints an index of 5 starts over at 0. On an empty path 0 is out of bounds
        // too, and the loop below ends at its first check.
        currentWaypointIndex = 0;
        ShowDebugLog(Name() + " current waypoint index out of bounds. Resetting.");
    }

    for (int i = currentWaypointIndex;; ++i) {
        // Read afresh each time: the path may have been destroyed or regenerated during the walk.
        Path* path = currentPath.Get();
        if (path == nullptr || size_t(i) >= path->Waypoints.size()) break;
        currentWaypointIndex = i;
        // Keeps a reference of its own to the waypoint, so a change to the path's list during the
        // waits does not matter here.
        const Ref<PathWaypoint> waypoint = path->Waypoints[size_t(i)];
        if (waypoint.Get() == nullptr) continue;  // a destroyed waypoint has nowhere to go

        SetTarget(waypoint->GetTransform());
        SetState(AIState::Chasing, true);
        for (;;) {
            const PathWaypoint* w = waypoint.Get();
            if (w == nullptr) break;
            const NavAgent* a = agent();
            // The agent may halt as far away as its stopping distance, so that is added: 0.5 plus
            // 0.1 counts as reached at 0.6.
            const float reached = (a != nullptr ? a->StoppingDistance() : 0) + waypointReachedDistance;
            if (Distance(GetTransform().Position(), w->GetTransform().Position()) <= reached) break;
            co_await Wait::NextFrame();
        }
        if (waypoint.Get() == nullptr) continue;

        ShowDebugLog(Name() + " reached Waypoint" + std::to_string(i) + " of " + PathDescription());
        RunWaypointEvents(waypoint, WaypointEventTiming::ReachedLocation);
        // The event may have stopped or restarted the walk. Going on would leave two walks
        // steering the same navigator.
        if (walk != walk_) co_return;

        // No if-initialised variable lives across a wait: clang 14 at -O3 loses the routine there.
        const PathWaypoint* turning = waypoint.Get();
        if (turning != nullptr && turning->rotate) {
            const Transform& at = turning->GetTransform();
            RotateTowardsPoint(at.Position() + at.Forward(), true, 0);
            // waiting() covers every slot, so a pause requested by another component, such as
            // AIPause, holds the walk here as well.
            while (waiting())
                co_await Wait::NextFrame();
        }
        RunWaypointEvents(waypoint, WaypointEventTiming::AfterRotate);
        if (walk != walk_) co_return;

        const PathWaypoint* pausing = waypoint.Get();
        if (pausing != nullptr && pausing->waitTime > 0) {
            TimedWait(pausing->waitTime, 0);
            while (waiting())
                co_await Wait::NextFrame();
        }
        RunWaypointEvents(waypoint, WaypointEventTiming::AfterWait);
        if (walk != walk_) co_return;
    }

    co_await Wait::NextFrame();
    following = false;
}

}  // namespace gw
