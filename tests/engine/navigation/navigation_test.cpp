/*
 * Builds small levels out of boxes into a Detour mesh and checks how agents find paths, walk,
 * brake, turn and teleport on it. In the fixture's tests a level usually goes through Build first,
 * then an agent is created at a start position, given a destination and moved by repeated world
 * frames; one test creates its agents before the mesh to show that they join later. Statuses,
 * positions and captured log lines are what gets compared. The scene tests at the end call no
 * Build themselves: they load YAML scenes, and the scene system hands the geometry to navigation.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/navigation/detour_navigation.h"
#include "engine/scenes/scene_system.h"
#include "platform/nav_agent.h"
#include "platform/world.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

// A fixed step makes frame counts read as time: 30 frames are half a second, 300 are five.
constexpr float kDt = 1.0f / 60.0f;

// The size is the full extent, not half of it: a box of height 2 centred at y = 1 stands on y = 0.
LevelShape Box(Vec3 center, Vec3 size, int area = 0) {
    LevelShape box;
    box.position = center;
    box.size = size;
    box.area = area;
    return box;
}

// A floor with its top at y = 0.
LevelShape Floor(Vec3 center, float width, float depth, int area = 0) {
    // The box is 1 m thick, so lowering its centre by half of that puts the top at the height
    // given.
    return Box(center + Vec3(0, -0.5f, 0), {width, 1, depth}, area);
}

// Drops the height, so that a distance is measured on the ground plane alone.
Vec2 Flat(Vec3 v) {
    return {v.x, v.z};
}

// The order of the members matters: the navigation service and the log capture both need the world
// that is built before them. The world owns the service, and `nav` merely refers to it.
struct NavigationTest : ::testing::Test {
    World world;
    DetourNavigation& nav = world.AddService(std::make_unique<DetourNavigation>(world));
    LogCapture log{world.GetLog()};

    // The object is placed before the component is added, so the agent starts out from `at`. The
    // batch stays open until the return, which puts the stopping distance inside it too.
    NavAgent& Agent(Vec3 at, float stoppingDistance = 0) {
        SceneObject& object = world.CreateObject("npc");
        object.GetTransform().SetPosition(at);
        World::CreationBatch batch(world);
        NavAgent& agent = object.AddComponent<NavAgent>();
        agent.SetStoppingDistance(stoppingDistance);
        return agent;
    }
    // Frames until the agent's walk ends (at most `seconds`); the positions it went through.
    std::vector<Vec3> Walk(NavAgent& agent, float seconds) {
        // The track begins with the position before the first frame, so that comparing
        // neighbouring entries covers the first step as well.
        std::vector<Vec3> track{agent.GetTransform().Position()};
        for (int i = 0; i < int(seconds / kDt); ++i) {
            world.Frame(kDt);
            track.push_back(agent.GetTransform().Position());
            // A walk has ended when the path is gone and the agent has come to rest. The first
            // three frames don't count, as an agent that has yet to set off also stands still.
            if (i > 2 && !agent.HasPath() && Length(agent.Velocity()) < 1e-3f) break;
        }
        return track;
    }
};

TEST_F(NavigationTest, AnAgentWalksAroundAWallAndStopsWithinItsStoppingDistance) {
    // The wall spans x in [-5, 5] at z = 0; going around it is about 13 m, straight through 8.
    const LevelShape level[] = {Floor({0, 0, 0}, 20, 20), Box({0, 1, 0}, {10, 2, 0.5f})};
    ASSERT_TRUE(nav.Build(level, {}));
    const Vec3 start(0, 0, -4), goal(0, 0, 4);
    for (float stoppingDistance : {0.0f, 2.0f}) {
        SCOPED_TRACE(stoppingDistance);
        NavAgent& agent = Agent(start, stoppingDistance);
        ASSERT_EQ(agent.SetDestination(goal), NavPathStatus::Reached);
        const std::vector<Vec3> track = Walk(agent, 20);

        float travelled = 0;
        for (size_t i = 1; i < track.size(); ++i) {
            travelled += Distance(track[i - 1], track[i]);
            const Vec3 p = track[i];
            // The wall's half extents are 5 m in x and 0.25 m in z. It is the agent's centre that
            // is tested here, not its whole body.
            EXPECT_FALSE(std::abs(p.x) < 5 && std::abs(p.z) < 0.25f)
                << "inside the wall at " << p.x << ", " << p.z;
            // Two successive positions could lie on either side of the wall with neither inside
            // it. A change of sign in z catches such a step, which is allowed only beyond the
            // wall's ends.
            if ((track[i - 1].z < 0) != (p.z < 0)) {
                EXPECT_GT(std::abs(p.x), 5) << "crossed the wall";
            }
        }
        // The straight line is 8 m, so the walk must be longer than 11 m, which a path through the
        // wall would not be.
        EXPECT_GT(travelled, Distance(start, goal) + 3);
        const float left = Distance(agent.GetTransform().Position(), goal);
        // With no stopping distance the agent still has 6 cm of tolerance around the goal.
        EXPECT_LE(left, std::max(stoppingDistance, 0.06f));
        // For a stopping distance of 2 m this bounds the end from below: the agent must halt
        // between 1 and 2 m from the goal.
        if (stoppingDistance > 0) {
            EXPECT_GT(left, stoppingDistance - 1) << "it walked on past its stop";
        }
        EXPECT_FALSE(agent.HasPath());
        EXPECT_LE(agent.RemainingDistance(), std::max(stoppingDistance, 0.06f));
        // The next pass starts from the same place, so this agent must not be left in the crowd to
        // get in its way.
        world.DestroyNow(agent.GetObject());
    }
}

TEST_F(NavigationTest, AFastAgentBrakesInTimeInsteadOfOvershootingItsGoal) {
    const LevelShape level[] = {Floor({0, 0, 0}, 40, 40)};
    ASSERT_TRUE(nav.Build(level, {}));
    NavAgent& agent = Agent({-15, 0, 0});
    agent.SetSpeed(10);  // stopping from 10 m/s at 8 m/s^2 takes 6 m
    ASSERT_EQ(agent.SetDestination({5, 0, 0}), NavPathStatus::Reached);
    // The farthest point of the walk is kept, because an agent that ran past the goal and came
    // back would end at the right place all the same.
    float farthest = -15;
    for (const Vec3& p : Walk(agent, 10))
        farthest = std::max(farthest, p.x);
    // Braking from 10 m/s at 8 m/s^2 takes 100 / 16 = 6.25 m, so an agent that began to brake at
    // the goal would get to about x = 11.
    EXPECT_LT(farthest, 5.1f);
    EXPECT_NEAR(agent.GetTransform().Position().x, 5, 0.06f);
}

TEST_F(NavigationTest, SamplePositionFindsTheNearestPointWithinATrueDistanceOnTheAreasAsked) {
    // Area 0 on x < 0, area 3 on x > 0, and a block of area 1 (not walkable) beyond. Edges are eroded by
    // the agent radius in whole 0.2 cells, and by a cell more where the ledge falls inside a cell: the
    // mesh of area 0 ends at x = -9.2 and z = 4.4.
    const LevelShape level[] = {Floor({-5, 0, 0}, 10, 10), Floor({5, 0, 0}, 10, 10, 3),
                                Floor({0, 0, 20}, 10, 10, 1)};
    ASSERT_TRUE(nav.Build(level, {}));
    ASSERT_TRUE(nav.HasMesh());
    // An empty `nearest` means that no point may be found. In the mask, bit n admits area n, so 1
    // << 3 admits area 3 alone.
    struct Case {
        Vec3 point;
        float maxDistance;
        int areaMask;
        std::optional<Vec3> nearest;
    };
    // From x = -11 the edge at -9.2 is 1.8 m away, which 2 m reaches and 1.5 m does not. The
    // corner is 1.8 m off in x and 1.6 m in z, so its true distance is sqrt(3.24 + 2.56) = 2.41 m,
    // although 2.35 m would cover each axis by itself.
    const Case cases[] = {
        {{-3, 1, 1}, 2, NavMesh::kAllAreas, Vec3(-3, 0, 1)},      // straight down
        {{-11, 0, 0}, 2, NavMesh::kAllAreas, Vec3(-9.2f, 0, 0)},  // to the eroded edge
        {{-11, 0, 0}, 2, 1 << 3, std::nullopt},                   // area 3 is 11 m away
        {{-11, 0, 0}, 1.5f, NavMesh::kAllAreas, std::nullopt},    // beyond the distance
        {{-11, 0, 6}, 2.35f, NavMesh::kAllAreas, std::nullopt},   // the corner is in the box, 2.41 m off
        {{-11, 0, 6}, 2.45f, NavMesh::kAllAreas, Vec3(-9.2f, 0, 4.4f)},
        {{4, 0, 0}, 10, 1 << 0, Vec3(0, 0, 0)},  // area 3 left out
        {{4, 0, 0}, 10, 1 << 3, Vec3(4, 0, 0)},
        {{4, 0, 0}, 10, 1 << 1, std::nullopt},  // nothing of area 1 is walkable
        {{0, 0, 20}, 3, NavMesh::kAllAreas, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << " " << c.point.y << " " << c.point.z << " within "
                                        << c.maxDistance << " mask " << c.areaMask);
        const std::optional<Vec3> found = nav.SamplePosition(c.point, c.maxDistance, c.areaMask);
        // This has to be an ASSERT: once both are known to agree, a point found means that
        // `c.nearest` holds a value to compare with.
        ASSERT_EQ(found.has_value(), c.nearest.has_value());
        if (!found) continue;
        EXPECT_NEAR(found->x, c.nearest->x, 0.05f);
        EXPECT_NEAR(found->y, c.nearest->y, 0.05f);
        EXPECT_NEAR(found->z, c.nearest->z, 0.05f);
    }
}

TEST_F(NavigationTest, AnAgentKeepsToTheAreasOfItsMask) {
    const LevelShape level[] = {Floor({-5, 0, 0}, 10, 10), Floor({5, 0, 0}, 10, 10, 3)};
    ASSERT_TRUE(nav.Build(level, {}));
    NavAgent& agent = Agent({-4, 0, 0});
    agent.SetAreaMask(1 << 0);
    // The goal is on the mesh, but in area 3, which the mask leaves out. The path therefore leads
    // just to the border at x = 0.
    ASSERT_EQ(agent.SetDestination({4, 0, 0}), NavPathStatus::Partial);
    for (Vec3 p : Walk(agent, 10))
        EXPECT_LT(p.x, 0.05f);
    EXPECT_GT(agent.GetTransform().Position().x, -0.6f);  // as near as its areas and its radius let it
}

TEST_F(NavigationTest, ADestinationSaysWhetherThePathReachesItOrOnlyApproachesIt) {
    // Area 0 around the agent, area 3 beside it, and an island of area 0 two metres off.
    const LevelShape level[] = {Floor({-5, 0, 0}, 10, 10), Floor({5, 0, 0}, 10, 10, 3),
                                Floor({0, 0, 12}, 10, 10)};
    ASSERT_TRUE(nav.Build(level, {}));
    struct Case {
        const char* what;
        int areaMask;
        Vec3 destination;
        NavPathStatus status;
    };
    // Reached needs a connected way over the areas of the mask. Partial is for a goal that is on
    // the mesh but cut off, by the mask or by a gap. None is for a goal with no mesh near it: z =
    // 40 is 23 m beyond the island's edge.
    const Case cases[] = {
        {"on its own area", 1 << 0, {-2, 0, 2}, NavPathStatus::Reached},
        {"on an area it may not walk", 1 << 0, {4, 0, 0}, NavPathStatus::Partial},
        {"on an island", 1 << 0, {0, 0, 12}, NavPathStatus::Partial},
        {"on the other area, which it may walk", (1 << 0) | (1 << 3), {4, 0, 0}, NavPathStatus::Reached},
        {"far from any mesh", 1 << 0, {0, 0, 40}, NavPathStatus::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavAgent& agent = Agent({-4, 0, 0});
        agent.SetAreaMask(c.areaMask);
        EXPECT_EQ(agent.SetDestination(c.destination), c.status);
        // Each case gets a fresh agent, so no mask or path carries over from the one before.
        world.DestroyNow(agent.GetObject());
    }
}

// An agent standing `past` metres beyond the mesh's edge, teleported to where it stands.
struct TeleportCase {
    // Measured along +x from the edge that the test samples.
    float past;
    bool landsWithinItsFootprint;  // Warp: the agent's radius (0.5) across
    bool landsWithinAFifth;        // WarpWithin 0.2
};

// The crowd holds 16 query filters, one of them kept for every area: agents with masks past the other
// 15 walk there, also when no agent asked for every area before them.
TEST_F(NavigationTest, AgentsWithMoreAreaMasksThanTheCrowdHoldsWalkOnEveryArea) {
    const LevelShape level[] = {Floor({0, 0, 0}, 10, 10)};
    ASSERT_TRUE(nav.Build(level, {}));
    std::vector<NavAgent*> agents;
    for (int k = 0; k < 20; ++k) {
        SceneObject& object = world.CreateObject(fmt::format("npc{}", k));
        object.GetTransform().SetPosition({-4, 0, float(k) * 0.4f - 4});
        // The batch ends with each pass of the loop, so the agent's mask is set before it closes,
        // and the warning is expected in the log without a single frame having run.
        World::CreationBatch batch(world);
        NavAgent& agent = object.AddComponent<NavAgent>();
        // The masks are all different: bit 0 with one of bits 4 to 23, so k = 0 gives 1 | 16 = 17.
        // Fifteen fit beside the filter for every area, which leaves k = 15 to 19 without one of
        // their own.
        agent.SetAreaMask(1 | 1 << (k + 4));  // area 0 and one of its own
        agents.push_back(&agent);
    }
    // Comparing the whole list also shows that the warning comes once, not once for each of the
    // five agents left over.
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              std::vector<std::string>{
                  "navigation: more than 15 area masks besides every area; agents with the others walk on "
                  "every area"});
    // The last agent is one of those that share the filter for every area, so its walk is the one
    // that shows the fallback working.
    NavAgent& last = *agents.back();
    ASSERT_TRUE(last.IsOnNavMesh());
    ASSERT_EQ(last.SetDestination({4, 0, 4}), NavPathStatus::Reached);
    Walk(last, 10);
    EXPECT_LT(Distance(last.GetTransform().Position(), Vec3(4, 0, 4)), 0.2f);
}

TEST_F(NavigationTest, ATeleportSearchesTheAgentsFootprintOrExactlyTheDistanceAsked) {
    const LevelShape level[] = {Floor({0, 0, 0}, 10, 10)};
    ASSERT_TRUE(nav.Build(level, {}));
    // The edge is sampled instead of assumed, since erosion and the cell size decide how far it
    // lies inside the floor.
    const std::optional<Vec3> edge = nav.SamplePosition({10, 0, 0}, 10, NavMesh::kAllAreas);
    ASSERT_TRUE(edge);
    // 0.1 m is within both distances, 0.3 m is past 0.2 but within the radius of 0.5, and 0.6 m is
    // past both.
    const TeleportCase cases[] = {{0.1f, true, true}, {0.3f, true, false}, {0.6f, false, false}};
    for (const TeleportCase& c : cases) {
        SCOPED_TRACE(c.past);
        const Vec3 off = *edge + Vec3(c.past, 0, 0);
        NavAgent& agent = Agent({0, 0, 0});
        EXPECT_EQ(agent.Warp(off), c.landsWithinItsFootprint);
        EXPECT_EQ(agent.WarpWithin(off, 0.2f), c.landsWithinAFifth);
        // A successful warp puts the agent on the mesh's edge, not at the point asked for beyond
        // it.
        if (c.landsWithinAFifth) {
            EXPECT_NEAR(agent.GetTransform().Position().x, edge->x, 0.01f);
        }
        world.DestroyNow(agent.GetObject());
    }
}

TEST_F(NavigationTest, AnAgentOffTheMeshIsNotOnItUntilWarpedOntoIt) {
    const LevelShape level[] = {Floor({0, 0, 0}, 10, 10)};
    ASSERT_TRUE(nav.Build(level, {}));
    NavAgent& agent = Agent({40, 0, 40});
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_EQ(agent.SetDestination({0, 0, 0}), NavPathStatus::None);
    EXPECT_FALSE(agent.Warp({40, 0, 41}));
    // The comparison is exact because a refused warp must leave the transform untouched.
    EXPECT_EQ(agent.GetTransform().Position(), Vec3(40, 0, 40));

    // The point is 0.3 m above the floor, and the agent is expected on the surface below it.
    EXPECT_TRUE(agent.Warp({1, 0.3f, 2}));
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_NEAR(Distance(agent.GetTransform().Position(), {1, 0, 2}), 0, 0.02f);
    // A frame on, the agent must still be there: a crowd that had kept its old position would pull
    // it back.
    world.Frame(kDt);
    EXPECT_NEAR(Distance(agent.GetTransform().Position(), {1, 0, 2}), 0, 0.02f);

    // Moved off the mesh by something else: the next frame finds it off.
    agent.GetTransform().SetPosition({0, 0, 30});
    world.Frame(kDt);
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_EQ(agent.GetTransform().Position(), Vec3(0, 0, 30));
}

TEST_F(NavigationTest, AgentsWaitingForAMeshAllJoinItsCrowdHoweverManyThereAre) {
    std::vector<NavAgent*> agents;
    std::vector<Vec3> starts;
    for (int i = 0; i < 150; ++i) {
        // A grid of 15 columns and 10 rows, 2 m apart. Agent 17, for example, is in column 2 of
        // row 1, at x = -10, z = -7.
        starts.emplace_back(float(i % 15) * 2 - 14, 0, float(i / 15) * 2 - 9);
        agents.push_back(&Agent(starts.back()));
        EXPECT_EQ(agents.back()->SetDestination({0, 0, 0}),
                  NavPathStatus::None);  // no mesh yet: kept for later
    }
    const LevelShape level[] = {Floor({0, 0, 0}, 40, 40)};
    ASSERT_TRUE(nav.Build(level, {}));
    for (int i = 0; i < 120; ++i)
        world.Frame(kDt);
    for (size_t i = 0; i < agents.size(); ++i) {
        EXPECT_TRUE(agents[i]->IsOnNavMesh());
        // Drawn toward the middle, where a crowd of 150 fills a disc of about 7 m.
        const float now = Length(agents[i]->GetTransform().Position());
        // After two seconds an agent from a corner, 16.6 m out, must be nearer than 15.6 m. One
        // that began less than 8 m out needs only to be within the 7 m disc.
        EXPECT_LT(now, std::max(Length(starts[i]) - 1, 7.0f)) << i;
    }
}

TEST_F(NavigationTest, ASwitchedOffAgentStaysPutAndLeavesTheCrowd) {
    const LevelShape level[] = {Floor({0, 0, 0}, 20, 20)};
    ASSERT_TRUE(nav.Build(level, {}));
    NavAgent& agent = Agent({-5, 0, 0});
    ASSERT_EQ(agent.SetDestination({5, 0, 0}), NavPathStatus::Reached);
    for (int i = 0; i < 30; ++i)
        world.Frame(kDt);
    agent.SetEnabled(false);
    // Taken after the switch-off, so the exact comparisons below also cover the frames that follow
    // it.
    const Vec3 stopped = agent.GetTransform().Position();
    EXPECT_GT(stopped.x, -4.5f);  // it was walking
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_EQ(agent.SetDestination({5, 0, 5}), NavPathStatus::None);
    EXPECT_FALSE(agent.Warp({0, 0, 0}));
    for (int i = 0; i < 60; ++i)
        world.Frame(kDt);
    EXPECT_EQ(agent.GetTransform().Position(), stopped);
    EXPECT_EQ(agent.Velocity(), Vec3(0));

    // A crowd of one other agent walks through where it stands: nothing pushes the switched-off one.
    NavAgent& other = Agent({-5, 0, stopped.z});
    other.SetDestination({5, 0, stopped.z});
    Walk(other, 10);
    EXPECT_EQ(agent.GetTransform().Position(), stopped);
    // Switching it on puts it back on the mesh at once, with no frame in between.
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.IsOnNavMesh());
}

TEST_F(NavigationTest, AgentsTurnTowardTheirVelocityAtTheirAngularSpeedUnlessItIsZero) {
    const LevelShape level[] = {Floor({0, 0, 0}, 30, 30)};
    ASSERT_TRUE(nav.Build(level, {}));
    // Zero means that the agent does not turn at all. At 120 degrees a second the quarter turn
    // from +z to +x takes 0.75 s, half of the 90 frames run below.
    for (float angularSpeed : {0.0f, 120.0f}) {
        SCOPED_TRACE(angularSpeed);
        NavAgent& agent = Agent({-10, 0, 0});
        agent.SetAngularSpeed(angularSpeed);
        agent.GetTransform().SetRotation(Identity());  // facing +z; the walk goes along +x
        ASSERT_EQ(agent.SetDestination({10, 0, 0}), NavPathStatus::Reached);
        float lastAngle = 0;
        for (int i = 0; i < 90; ++i) {
            world.Frame(kDt);
            const float angle = Angle(Identity(), agent.GetTransform().Rotation());
            // The limit grows with the time walked: after 30 frames it is 120 * 0.5 = 60 degrees,
            // with half a degree to spare.
            EXPECT_LE(angle, angularSpeed * kDt * float(i + 1) + 0.5f) << "faster than its angular speed";
            // The angle may not shrink, which would mean turning away again or swinging around the
            // direction of the walk.
            EXPECT_GE(angle, lastAngle - 0.01f);
            lastAngle = angle;
        }
        if (angularSpeed == 0) {
            EXPECT_EQ(agent.GetTransform().Rotation(), Identity());
        } else {
            // A dot product of 0.999 leaves about 2.6 degrees between the agent's facing and +x.
            EXPECT_GT(Dot(agent.GetTransform().Forward(), Vec3(1, 0, 0)), 0.999f);
        }
        world.DestroyNow(agent.GetObject());
    }
}

TEST_F(NavigationTest, TheBackendRefusesStaleHandlesAndReportsLeakedOnesWhenItCloses) {
    NavAgent& agent = Agent({0, 0, 0});
    {
        // A second backend, apart from the fixture's service, lives in this block so that its
        // destructor runs at the closing brace and what it logs can be checked. The agent just
        // lends its transform and parameters.
        DetourNavigation backend(world);
        const NavAgentHandle freed = backend.CreateAgent(agent.GetTransform(), agent.Params());
        backend.FreeAgent(freed);
        const NavAgentHandle reused =
            backend.CreateAgent(agent.GetTransform(), agent.Params());  // the same slot, a new generation
        EXPECT_EQ(reused.index, freed.index);
        // The old handle names a slot that is live again, so the generation is what must tell them
        // apart. None would also be the answer without a mesh, as here; the logged error is what
        // shows the handle being refused.
        EXPECT_EQ(backend.SetAgentDestination(freed, {1, 0, 0}), NavPathStatus::None);
        EXPECT_EQ(log.Lines(LogLevel::Error),
                  std::vector<std::string>{"navigation: agent handle 1:1 is not live"});
        // Empties the log, so that the check after the block sees just what closing the backend
        // reports.
        log.Clear();
    }
    // The one left over is `reused`, which is deliberately not freed; the handle that was freed is
    // not counted.
    EXPECT_EQ(log.Lines(LogLevel::Error),
              std::vector<std::string>{"navigation: 1 agent handle was never freed"});
}

TEST(NavigationScenesTest, TheMeshFollowsTheLoadedScenesAndWalkingAgentsJoinEachNewCrowd) {
    TempFolder temp;
    // The yard's floor covers x from -10 to 10 and the annex's from 10 to 30, so the two join into
    // one walkable surface at x = 10.
    temp.Write("game.yaml", "name: T\nscenes: [yard, annex]\n");
    temp.Write("scenes/yard.scene.yaml",
               "geometry:\n  - {name: Floor, box: [20, 1, 20], position: [0, -0.5, 0]}\n"
               "objects:\n  - name: Walker\n    position: [-8, 0, 0]\n"
               "    components: [{type: NavAgent, speed: 4}]\n");
    temp.Write("scenes/annex.scene.yaml",
               "geometry:\n  - {name: Floor, box: [20, 1, 20], position: [20, -0.5, 0]}\n");
    World world;
    // The type has to be registered before the yard loads, as the scene file asks for a NavAgent
    // by name.
    world.Types().Add<NavAgent>();
    SceneSystem& scenes =
        world.AddService(std::make_unique<SceneSystem>(world, GameConfig::Load(temp.Path() / "game.yaml")));
    auto& nav = world.AddService(std::make_unique<DetourNavigation>(world));
    scenes.LoadFirstScene("yard");
    NavAgent& walker = *world.Find("Walker")->Get<NavAgent>();
    EXPECT_TRUE(walker.IsOnNavMesh());
    EXPECT_EQ(walker.Speed(), 4);
    EXPECT_FALSE(nav.SamplePosition({20, 0, 0}, 1, NavMesh::kAllAreas));
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(kDt);
    };

    // The way from x = -8 to 5 is 13 m, over three seconds at 4 m/s. Half a second later, when the
    // annex begins to load, the walker is still on its way.
    ASSERT_EQ(walker.SetDestination({5, 0, 0}), NavPathStatus::Reached);
    frames(30);
    auto load = scenes.LoadSceneAsync("annex");
    // Loading advances with the world's frames, so the loop has to keep running them.
    while (!load->IsDone())
        frames(1);
    EXPECT_TRUE(nav.SamplePosition({20, 0, 0}, 1, NavMesh::kAllAreas));
    EXPECT_TRUE(walker.IsOnNavMesh());
    frames(1);
    EXPECT_TRUE(walker.HasPath());  // the walk goes on in the new crowd
    // Five seconds are enough for what is left of the 13 m.
    frames(300);
    EXPECT_LT(Distance(Flat(walker.GetTransform().Position()), Vec2(5, 0)), 0.06f);

    ASSERT_EQ(walker.SetDestination({20, 0, 0}), NavPathStatus::Reached);  // reachable only through the annex
    frames(360);
    EXPECT_LT(Distance(Flat(walker.GetTransform().Position()), Vec2(20, 0)), 0.06f);

    // The walker now stands at x = 20, on the floor that is taken away. It must drop off the mesh
    // while the yard keeps its own.
    scenes.UnloadSceneAsync(load->LoadedScene());
    frames(3);
    EXPECT_FALSE(walker.IsOnNavMesh());
    EXPECT_FALSE(nav.SamplePosition({20, 0, 0}, 1, NavMesh::kAllAreas));
    EXPECT_TRUE(nav.HasMesh());
}

// The scene system sends the level whatever order the two services were added in.
TEST(NavigationScenesTest, TheLevelReachesNavigationAddedBeforeOrAfterTheScenes) {
    TempFolder temp;
    temp.Write("game.yaml", "name: T\nscenes: [yard, annex]\n");
    temp.Write("scenes/yard.scene.yaml",
               "geometry:\n  - {name: Floor, box: [20, 1, 20], position: [0, -0.5, 0]}\n"
               "objects:\n  - name: Walker\n    components: [{type: NavAgent}]\n");
    temp.Write("scenes/annex.scene.yaml",
               "geometry:\n  - {name: Floor, box: [20, 1, 20], position: [20, -0.5, 0]}\n");
    const GameConfig game = GameConfig::Load(temp.Path() / "game.yaml");
    // Each order gets a world of its own, since the services are added once per world.
    for (bool navigationFirst : {true, false}) {
        SCOPED_TRACE(navigationFirst);
        World world;
        world.Types().Add<NavAgent>();
        DetourNavigation* nav = nullptr;
        if (navigationFirst) nav = &world.AddService(std::make_unique<DetourNavigation>(world));
        SceneSystem& scenes = world.AddService(std::make_unique<SceneSystem>(world, game));
        if (!navigationFirst) nav = &world.AddService(std::make_unique<DetourNavigation>(world));
        scenes.LoadFirstScene("yard");
        // The first load must have brought the mesh already, before any frame has run.
        EXPECT_TRUE(nav->HasMesh());
        EXPECT_TRUE(world.Find("Walker")->Get<NavAgent>()->IsOnNavMesh());
        auto load = scenes.LoadSceneAsync("annex");
        while (!load->IsDone())
            world.Frame(kDt);
        // The second scene shows that the level is sent again on a later load, not just with the
        // first one.
        EXPECT_TRUE(nav->SamplePosition({20, 0, 0}, 1, NavMesh::kAllAreas));
    }
}

}  // namespace
}  // namespace gw
