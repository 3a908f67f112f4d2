/*
 * Walks an NPC along waypoint paths on a flat floor and checks the order of arrivals, the moment
 * of the callbacks, interruption and resumption, and the editing of the path itself. MakePath()
 * builds waypoints that report their index to a shared Recorder, and Npc() places a follower that
 * begins its path in the first frame. Most tests compare the recorder's hits and the follower's
 * own log lines after some simulated time. The follower's waypoint index outlives a stopped walk,
 * and several tests depend on that.
 */
#include "navigation/ai_navigation_path_follower.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/navigation/detour_navigation.h"
#include "navigation/floor_world.h"
#include "navigation/path.h"
#include "navigation/path_waypoint.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace gw {
namespace {

constexpr float kDt = 1.0f / 60.0f;
using Timing = AINavigation_PathFollower::WaypointEventTiming;
using AIState = AINavigation::AIState;

// Makes the inherited state, target, index and following flag readable from the tests.
class FollowerProbe : public AINavigation_PathFollower {
  public:
    static void Describe(TypeBuilder<FollowerProbe>& t) { t.Inherit<AINavigation_PathFollower>(); }
    using AINavigation::currentState;
    using AINavigation::showNavigationLogs;
    using AINavigation::targetState;
    using AINavigation_PathFollower::currentWaypointIndex;
    using AINavigation_PathFollower::following;
};

// The scene's callback target: records which waypoint called it and when.
class Recorder : public Component {
  public:
    static void Describe(TypeBuilder<Recorder>& t) { t.Op("Hit", &Recorder::Hit, {Arg("id")}); }
    void Hit(int id) {
        // Stored before the hook runs, so onHit already sees this id in hits.
        hits.push_back(id);
        if (onHit) onHit();
    }
    std::vector<int> hits;
    std::function<void()> onHit;
};

// Field order matters, since the layouts are brace lists: {{4, 0, 0}, true, 2} is a waypoint at x
// = 4 that turns the NPC and holds it for 2 seconds.
struct WaypointSpec {
    Vec3 at;
    bool rotate = false;
    float waitTime = 0;
};

struct PathFollowerTest : FloorWorld {
    Recorder& recorder = world.CreateObject("Recorder").AddComponent<Recorder>();

    // Each waypoint faces +z and calls Hit with its index.
    Path& MakePath(const std::string& name, const std::vector<WaypointSpec>& layout) {
        SceneObject& object = world.CreateObject(name);
        Path& path = object.AddComponent<Path>();
        for (size_t i = 0; i < layout.size(); ++i) {
            SceneObject& point = world.CreateObject("P" + std::to_string(i), &object.GetTransform());
            point.GetTransform().SetPosition(layout[i].at);
            PathWaypoint& waypoint = point.AddComponent<PathWaypoint>();
            waypoint.rotate = layout[i].rotate;
            waypoint.waitTime = layout[i].waitTime;
            // The index is bound as the call's argument, so hits shows both which waypoints were
            // reached and in what order.
            waypoint.OnWaypointReached.Add(recorder, "Hit", {int(i)});
        }
        // Comes after the loop because it collects the waypoint children that exist at the time of
        // the call.
        path.GenerateList();
        return path;
    }
    FollowerProbe& Npc(Vec3 at, Path* path, Timing timing = Timing::AfterRotate) {
        SceneObject& object = world.CreateObject("Grumlo");
        object.GetTransform().SetPosition(at);
        // Keeps adding the component and setting its path and timing within one batch, so the
        // follower has its path when it starts in the first frame.
        World::CreationBatch batch(world);
        FollowerProbe& npc = object.AddComponent<FollowerProbe>();
        npc.showNavigationLogs = true;
        npc.currentPath = path;
        npc.waypointEventTiming = timing;
        return npc;
    }
    void Run(float seconds) {
        // Rounds to whole frames: 0.25 s gives 15. Without the added half, a quotient just under
        // 15 would be cut to 14.
        for (int i = 0; i < int(seconds / kDt + 0.5f); ++i)
            world.Frame(kDt);
    }
    // The follower's own lines, without the navigator's target and state lines.
    std::vector<std::string> WalkLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : log.Lines()) {
            // Drops lines by their wording, so a follower message containing either phrase would
            // also vanish from the comparison.
            if (line.find("navTarget") == std::string::npos && line.find("State set") == std::string::npos)
                lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(PathFollowerTest, AFreshFollowerWalksItsPathOnceFromWaypointZero) {
    Path& path = MakePath("Yard", {{{-4, 0, 0}}, {{0, 0, 0}}, {{4, 0, 0}}});
    FollowerProbe& npc = Npc({-6, 0, 0}, &path);
    // Creating the NPC does not start the walk; the first frame does.
    EXPECT_FALSE(npc.following);
    world.Frame(kDt);
    EXPECT_TRUE(npc.following);
    EXPECT_EQ(npc.currentState, AIState::Chasing);
    EXPECT_EQ(npc.currentWaypointIndex, 0);
    Run(0.25f);
    EXPECT_LT(Distance(npc.agent()->Destination(), Vec3(-4, 0, 0)), 0.1f)
        << "sent at the first refresh in Chasing";
    // 10 m at full speed take about 2.9 s, so 8 s leave ample room for braking at each stop.
    Run(8);  // 10 m at 3.5 m/s, braking for each waypoint
    EXPECT_FALSE(npc.following);
    // At the end of the path the index stays on the last waypoint and the state stays Chasing;
    // only following is cleared.
    EXPECT_EQ(npc.currentWaypointIndex, 2);
    EXPECT_EQ(npc.currentState, AIState::Chasing);
    // Arrival counts from 0.1 off the waypoint, so the NPC need not stand exactly on it; the rest
    // is tolerance.
    EXPECT_LT(Distance(npc.GetTransform().Position(), Vec3(4, 0, 0)), 0.11f);
    EXPECT_EQ(recorder.hits, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(WalkLines(), (std::vector<std::string>{
                               "AI Path Follower - Grumlo is now following path: Yard (Path)",
                               "AI Path Follower - Grumlo reached Waypoint0 of Yard (Path)",
                               "AI Path Follower - Grumlo reached Waypoint1 of Yard (Path)",
                               "AI Path Follower - Grumlo reached Waypoint2 of Yard (Path)",
                           }));
}

TEST_F(PathFollowerTest, WaypointCallbacksRunAtTheChosenMoment) {
    struct Case {
        Timing timing;
        bool turnedAtHit;          // facing the waypoint's way when the callback runs
        bool waitBegunAtHit;       // the timed wait's line already written
        float minDelay, maxDelay;  // from the arrival, or from the start of the wait once it has begun
    };
    // AfterRotate must find the NPC turned but the wait not yet begun. AfterWait must come 2 s
    // after the wait line, with two frames of slack. The Never row's values go unused, as that
    // case checks only that no callback ran.
    const Case cases[] = {
        {Timing::ReachedLocation, false, false, 0, 2 * kDt},
        {Timing::AfterRotate, true, false, 0, 1},
        {Timing::AfterWait, true, true, 2, 2 + 2 * kDt},
        {Timing::Never, false, false, 0, 0},
    };
    const char* kWaitLine = "AI Path Follower - Grumlo is waiting for 2 seconds. Please stand by.";
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.timing));
        recorder.hits.clear();
        log.Clear();
        // The NPC starts on waypoint 0; waypoint 1 turns it to its facing and holds it for 2 seconds.
        Path& path = MakePath("Yard", {{{0, 0, 0}}, {{4, 0, 0}, true, 2}});
        FollowerProbe& npc = Npc({0, 0, 0}, &path, c.timing);
        // It faces +z while the NPC arrives walking along +x, so before the turn the two are about
        // 90 degrees apart. That makes turnedAtHit tell the timings apart.
        const Transform& second = path.Waypoints[1]->GetTransform();
        std::vector<float> hitTimes;
        bool turnedAtHit = false, waitBegunAtHit = false;
        // Captures locals of this loop pass by reference, so it has to be cleared before they go
        // out of scope, as is done at the end of the pass.
        recorder.onHit = [&] {
            hitTimes.push_back(world.GetTime().now);
            // Within 10 degrees: it turns from where it stopped, up to 0.1 off the waypoint.
            turnedAtHit = Angle(npc.GetTransform().Rotation(), LookRotation(second.Forward())) <= 10;
            waitBegunAtHit = log.Contains(kWaitLine);
        };
        // Waypoint 0 lies under the NPC and asks for neither a turn nor a wait, so with any timing
        // but Never its callback runs in this very frame.
        world.Frame(kDt);
        if (c.timing != Timing::Never) {
            ASSERT_EQ(hitTimes.size(), 1u) << "a plain waypoint is passed within the frame it is reached";
            EXPECT_EQ(hitTimes[0], world.GetTime().now);
        }
        float arrival = -1, waitBegan = -1;
        for (int i = 0; i < 8 * 60; ++i) {
            world.Frame(kDt);
            // Both moments are noted after the frame in which they happen, so they share the clock
            // readings taken by the hook.
            if (arrival < 0 && Distance(npc.GetTransform().Position(), second.Position()) <= 0.1f)
                arrival = world.GetTime().now;
            if (waitBegan < 0 && log.Contains(kWaitLine)) waitBegan = world.GetTime().now;
        }
        ASSERT_GE(arrival, 0);
        // Holds for Never too: leaving out the callback does not leave out the wait.
        ASSERT_GE(waitBegan, arrival);
        EXPECT_FALSE(npc.following);
        if (c.timing == Timing::Never) {
            EXPECT_TRUE(recorder.hits.empty());
        } else {
            EXPECT_EQ(recorder.hits, (std::vector<int>{0, 1}));
            ASSERT_EQ(hitTimes.size(), 2u);
            EXPECT_EQ(turnedAtHit, c.turnedAtHit);
            EXPECT_EQ(waitBegunAtHit, c.waitBegunAtHit);
            // AfterWait is measured from the start of the wait, so the time spent turning does not
            // count towards its 2 seconds.
            const float delay = hitTimes[1] - (c.waitBegunAtHit ? waitBegan : arrival);
            EXPECT_GE(delay, c.minDelay - 1e-4f);
            EXPECT_LE(delay, c.maxDelay + 1e-4f);
        }
        recorder.onHit = nullptr;
        // The world and its clock go on into the next case, which reuses the same names, so the
        // old NPC and path are removed first. This is also why the times are compared as
        // differences.
        world.DestroyNow(npc.GetObject());
        world.DestroyNow(path.GetObject());
    }
}

TEST_F(PathFollowerTest, AnInterruptedWalkResumesAtTheWaypointItWasHeadingFor) {
    Path& path =
        MakePath("Yard", {{{-6, 0, 0}}, {{-3, 0, 0}}, {{0, 0, 0}}, {{3, 0, 0}, false, 1}, {{6, 0, 0}}});
    FollowerProbe& npc = Npc({-6, 0, 0}, &path);
    SceneObject& elsewhere = world.CreateObject("Elsewhere");
    elsewhere.GetTransform().SetPosition({3, 0, 6});
    int frames = 0;
    // Runs until the NPC is held at waypoint 3, with a limit of 20 simulated seconds so a walk
    // that never gets there fails the assertion below instead of looping on.
    while (!(npc.currentWaypointIndex == 3 && npc.waiting()) && frames++ < 20 * 60)
        world.Frame(kDt);
    ASSERT_TRUE(npc.waiting());
    EXPECT_EQ(recorder.hits, (std::vector<int>{0, 1, 2, 3}));

    // A behaviour takes over: the walk stops at once, the timed wait does not.
    npc.StopSpecialBehaviour();
    EXPECT_FALSE(npc.following);
    npc.SetTarget(elsewhere.GetTransform());
    npc.SetState(AIState::Chasing);
    // Chasing was asked for, but the unfinished wait holds the NPC in Idle. The request is kept
    // and takes effect once the wait ends.
    EXPECT_EQ(npc.currentState, AIState::Idle);
    // Just longer than waypoint 3's wait of 1 second.
    Run(1.1f);
    EXPECT_FALSE(npc.waiting());
    EXPECT_EQ(npc.currentState, AIState::Chasing);
    Run(2);
    // The NPC now heads for its new target at z = 6, away from the path, while the index stays at
    // 3.
    EXPECT_GT(npc.GetTransform().Position().z, 2);
    EXPECT_EQ(npc.currentWaypointIndex, 3);

    log.Clear();
    npc.StartSpecialBehaviour();
    EXPECT_TRUE(npc.following);
    Run(8);
    EXPECT_FALSE(npc.following);
    EXPECT_EQ(npc.currentWaypointIndex, 4);
    // Waypoint 3 appears twice because the resumed walk goes back to the one it had not finished,
    // waits there again and only then moves on to 4.
    EXPECT_EQ(recorder.hits, (std::vector<int>{0, 1, 2, 3, 3, 4}));
    EXPECT_EQ(WalkLines(), (std::vector<std::string>{
                               "AI Path Follower - Grumlo special behaviour started.",
                               "AI Path Follower - Grumlo is now following path: Yard (Path)",
                               "AI Path Follower - Grumlo reached Waypoint3 of Yard (Path)",
                               "AI Path Follower - Grumlo is waiting for 1 seconds. Please stand by.",
                               "AI Path Follower - Grumlo reached Waypoint4 of Yard (Path)",
                           }));
}

TEST_F(PathFollowerTest, AnotherWaitRequestHoldsTheFollowerAtItsWaypoint) {
    Path& path = MakePath("Yard", {{{0, 0, 0}, false, 0.5f}, {{4, 0, 0}}});
    FollowerProbe& npc = Npc({0, 0, 0}, &path, Timing::AfterWait);
    // Gives the test a wait request of its own, separate from the one the waypoint uses.
    const int pause = npc.ReserveWaitRequestIndex();
    // The NPC stands on waypoint 0, so this frame reaches it and begins the half-second wait
    // before the second request is made.
    world.Frame(kDt);
    npc.SetWaiting(true, pause);
    // Four times the waypoint's own wait. The callback still has not run, because waiting lasts as
    // long as either request is set.
    Run(2);
    EXPECT_EQ(recorder.hits, std::vector<int>{});
    EXPECT_EQ(npc.currentWaypointIndex, 0);
    npc.SetWaiting(false, pause);
    world.Frame(kDt);
    EXPECT_EQ(recorder.hits, std::vector<int>{0});
}

TEST_F(PathFollowerTest, ATurnToTheFacingItAlreadyHasCostsNoFrame) {
    // Both waypoints lie under the NPC and face +z, as it already does, so both are passed in a
    // single frame.
    Path& path = MakePath("Yard", {{{0, 0, 0}, true}, {{0, 0, 0}, true}});
    Npc({0, 0, 0}, &path);
    world.Frame(kDt);
    EXPECT_EQ(recorder.hits, (std::vector<int>{0, 1}));
}

TEST_F(PathFollowerTest, AWalkStoppedFromItsOwnCallbackGoesNoFurther) {
    Path& path = MakePath("Yard", {{{0, 0, 0}}, {{4, 0, 0}}});
    FollowerProbe& npc = Npc({0, 0, 0}, &path);
    // Added after the call to Hit from MakePath(), so the arrival is recorded and the walk is then
    // stopped from the same list.
    path.Waypoints[0]->OnWaypointReached.Add(npc, "StopSpecialBehaviour");
    world.Frame(kDt);
    Run(1);
    EXPECT_FALSE(npc.following);
    EXPECT_EQ(npc.currentWaypointIndex, 0);
    EXPECT_EQ(recorder.hits, std::vector<int>{0});
    // It never set off for waypoint 1, 4 m away, although a full second has passed.
    EXPECT_LT(Distance(npc.GetTransform().Position(), Vec3(0, 0, 0)), 0.05f);
}

TEST_F(PathFollowerTest, MissingPathsAndIndicesPastTheEnd) {
    Path& longer = MakePath("Long", {{{1, 0, 0}}, {{2, 0, 0}}, {{0, 0, 0}}});
    Path& shorter = MakePath("Short", {{{0, 0, 0}}});
    Path& empty = MakePath("Empty", {});
    FollowerProbe& npc = Npc({0, 0, 0}, nullptr);
    // With no path set, the attempt to follow logs the first line expected below and leaves
    // following false.
    world.Frame(kDt);
    EXPECT_FALSE(npc.following);

    npc.SetPath(longer);
    // Waypoint 2 of the long path lies where the NPC stands, so it is reached at once, and the
    // index is still 2 when the path is swapped.
    npc.SetWaypointIndex(2);
    npc.FollowCurrentPath();
    Run(0.5f);
    npc.SetPath(shorter);
    // Index 2 is past the end of a path with one waypoint, so it goes back to 0, and waypoint 0 is
    // reached within this call: its line comes before the one for the empty path.
    npc.FollowCurrentPath();
    npc.SetPath(empty);
    npc.FollowCurrentPath();
    // An empty path does not stop the follower at once: the flag is still set after the call and
    // falls in the next frame.
    EXPECT_TRUE(npc.following);
    world.Frame(kDt);
    EXPECT_FALSE(npc.following);
    EXPECT_EQ(WalkLines(),
              (std::vector<std::string>{
                  "AI Path Follower - Grumlo cannot follow path because currentPath is null! Aborting.",
                  "AI Path Follower - Grumlo is now following path: Long (Path)",
                  "AI Path Follower - Grumlo reached Waypoint2 of Long (Path)",
                  "AI Path Follower - Grumlo is now following path: Short (Path)",
                  "AI Path Follower - Grumlo current waypoint index out of bounds. Resetting.",
                  "AI Path Follower - Grumlo reached Waypoint0 of Short (Path)",
                  "AI Path Follower - Grumlo is now following path: Empty (Path)",
                  "AI Path Follower - Grumlo current waypoint index out of bounds. Resetting.",
              }));
}

TEST_F(PathFollowerTest, GenerateListCollectsActiveWaypointsDepthFirstAndRenames) {
    SceneObject& yard = world.CreateObject("Yard");
    Path& path = yard.AddComponent<Path>();
    SceneObject& a = world.CreateObject("a", &yard.GetTransform());
    // A child of a, so depth-first order puts it before c, which sits one level higher.
    SceneObject& b = world.CreateObject("b", &a.GetTransform());
    SceneObject& hidden = world.CreateObject("hidden", &yard.GetTransform());
    SceneObject& c = world.CreateObject("c", &yard.GetTransform());
    for (SceneObject* o : {&a, &b, &hidden, &c})
        o->AddComponent<PathWaypoint>();
    hidden.SetActive(false);

    path.GenerateList();
    // The order is a, b, c; hidden is left out because its object is switched off.
    ASSERT_EQ(path.Waypoints.size(), 3u);
    EXPECT_EQ(path.Waypoints[1]->Name(), "b") << "names stay without autoRename";

    path.autoRename = true;
    path.GenerateList();
    std::vector<std::string> names;
    for (const Ref<PathWaypoint>& w : path.Waypoints)
        names.push_back(w->Name());
    // The new names join the path's name and the place in the list. The hidden waypoint keeps its
    // name and uses up no number.
    EXPECT_EQ(names, (std::vector<std::string>{"Yard_Waypoint_0", "Yard_Waypoint_1", "Yard_Waypoint_2"}));
    EXPECT_EQ(hidden.Name(), "hidden");
}

TEST_F(PathFollowerTest, AddAndRemoveWaypoints) {
    Path& path = MakePath("Yard", {{{0, 0, 0}}, {{1, 0, 0}}, {{2, 0, 0}}});
    // A copy, so w keeps the original order while the path's own list changes below.
    const std::vector<Ref<PathWaypoint>> w = path.Waypoints;
    path.RemoveWaypoint(1);
    EXPECT_EQ(path.Waypoints, (std::vector<Ref<PathWaypoint>>{w[0], w[2]}));
    // With an index the waypoint is inserted there; without one it goes to the end. The same
    // waypoint may be listed twice.
    path.AddWaypoint(w[1], 0);
    path.AddWaypoint(w[1]);
    EXPECT_EQ(path.Waypoints, (std::vector<Ref<PathWaypoint>>{w[1], w[0], w[2], w[1]}));
    // Removes only the first of the two entries for w[1]. Index 9, past the end, then changes
    // nothing.
    path.RemoveWaypoint(w[1]);
    path.RemoveWaypoint(9);
    EXPECT_EQ(path.Waypoints, (std::vector<Ref<PathWaypoint>>{w[0], w[2], w[1]}));

    // By name, as scene data calls it: the argument picks the index form or the waypoint form.
    CallOperation(path, "RemoveWaypoint", {{FieldTraits<Ref<PathWaypoint>>::ToValue(w[2])}});
    // After w[2] has gone by reference, the list is w[0], w[1]; index 1 removes the latter.
    CallOperation(path, "RemoveWaypoint", {{Value(1)}});
    EXPECT_EQ(path.Waypoints, std::vector<Ref<PathWaypoint>>{w[0]});
}

TEST_F(PathFollowerTest, ThePathIsDrawnAsYellowLinesBetweenNeighbours) {
    Path& path = MakePath("Yard", {{{0, 0, 0}}, {{1, 0, 0}}, {{1, 0, 1}}});
    world.Frame(kDt);
    EXPECT_TRUE(world.Debug().Showing().empty());  // not in a run unless asked
    path.DrawPath();
    const std::vector<DebugLine>& lines = world.Debug().Showing();
    // Three waypoints give two lines: the last is not joined back to the first.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].from, Vec3(1, 0, 0));
    EXPECT_EQ(lines[1].to, Vec3(1, 0, 1));
    EXPECT_EQ(lines[1].color, Color::Yellow());
    // A duration of 0 means the lines are not asked to stay, so DrawPath() has to be called again
    // to keep them in view.
    EXPECT_EQ(lines[1].duration, 0);
}

}  // namespace
}  // namespace gw
