#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/worker_pool.h"
#include "engine/navigation/detour_navigation.h"
#include "platform/nav_agent.h"
#include "platform/world.h"

namespace gw {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kRows = 3, kPerRow = 6;  // two facing crowds of this many walk through each other
constexpr int kWidePerRow = 24;        // crowds wide enough for the workers to split

LevelShape Box(Vec3 center, Vec3 size) {
    LevelShape box;
    box.position = center;
    box.size = size;
    return box;
}

struct CrowdRun {
    std::vector<float> poses;  // every agent's position and velocity after every frame
    std::vector<Vec3> ends, goals;
};

// Bodies whose poses must be taken one after another: one under another agent's body, and one moved by
// two agents.
enum class Bodies { OwnAtTheRoot, SomeShared };

// Two blocks of agents cross a walled yard to each other's places, squeezing between two pillars.
CrowdRun Cross(int threads, Bodies bodies = Bodies::OwnAtTheRoot) {
    WorkerPool workers(threads);
    World world;
    DetourNavigation& nav = world.AddService(std::make_unique<DetourNavigation>(world, &workers));
    const LevelShape level[] = {Box({0, -0.5f, 0}, {30, 1, 30}), Box({-3, 1, 0}, {2, 2, 2}),
                                Box({3, 1, 0}, {2, 2, 2})};
    EXPECT_TRUE(nav.Build(level, {}));
    std::vector<NavAgent*> agents;
    CrowdRun run;
    const int perRow = bodies == Bodies::OwnAtTheRoot ? kPerRow : kWidePerRow;
    const float spacing = 9.0f / float(perRow);
    for (int side : {-1, 1}) {
        for (int row = 0; row < kRows; ++row) {
            for (int k = 0; k < perRow; ++k) {
                const Vec3 at(float(k - perRow / 2) * spacing, 0, float(side) * (6 + float(row) * 1.5f));
                SceneObject& object = world.CreateObject("npc");
                object.GetTransform().SetPosition(at);
                World::CreationBatch batch(world);
                agents.push_back(&object.AddComponent<NavAgent>());
                // The front row goes to the far end, so that nobody has to pass those already there.
                run.goals.push_back({at.x, 0, -float(side) * (6 + float(kRows - 1 - row) * 1.5f)});
            }
        }
    }
    if (bodies == Bodies::SomeShared) {
        SceneObject& carried = world.CreateObject("carried", &agents.front()->GetTransform());
        carried.GetTransform().SetPosition({8, 0, 0});
        agents.push_back(&carried.AddComponent<NavAgent>());
        run.goals.push_back({8, 0, 8});
        agents.push_back(&agents.back()->GetObject().AddComponent<NavAgent>());
        run.goals.push_back({-8, 0, 0});
    }
    world.Frame(kDt);
    for (size_t i = 0; i < agents.size(); ++i)
        agents[i]->SetDestination(run.goals[i]);
    for (int frame = 0; frame < 25 * 60; ++frame) {
        world.Frame(kDt);
        for (const NavAgent* agent : agents) {
            const Vec3 p = agent->GetTransform().Position(), v = agent->Velocity();
            run.poses.insert(run.poses.end(), {p.x, p.y, p.z, v.x, v.z});
        }
    }
    for (const NavAgent* agent : agents)
        run.ends.push_back(agent->GetTransform().Position());
    return run;
}

// Where poses are taken one after another, they are also the same on any count.
TEST(CrowdThreadsTest, TheSameRunWithABodyUnderAnotherAndABodyOfTwoAgents) {
    const CrowdRun one = Cross(1, Bodies::SomeShared), four = Cross(4, Bodies::SomeShared);
    ASSERT_EQ(one.poses.size(), four.poses.size());
    EXPECT_EQ(std::memcmp(one.poses.data(), four.poses.data(), one.poses.size() * sizeof(float)), 0);
    EXPECT_NE(one.ends[one.ends.size() - 2], Vec3(8, 0, 0));  // the carried one walked
}

// The crowd's phases go wide, but no thread decides anything: every frame of the run is the same to
// the bit on one thread and on four.
TEST(CrowdThreadsTest, TheSameRunOnOneThreadAndOnFour) {
    const CrowdRun one = Cross(1), four = Cross(4);
    ASSERT_EQ(one.poses.size(), four.poses.size());
    EXPECT_EQ(std::memcmp(one.poses.data(), four.poses.data(), one.poses.size() * sizeof(float)), 0);

    // And it was a crowd: they got through one another and the gap, and nobody stands inside another.
    int arrived = 0;
    for (size_t i = 0; i < one.ends.size(); ++i) {
        arrived += Distance(one.ends[i], one.goals[i]) < 1.0f;
        for (size_t j = 0; j < i; ++j)
            EXPECT_GT(Distance(one.ends[i], one.ends[j]), 0.8f) << "agents " << i << " and " << j;
    }
    EXPECT_GE(arrived, int(one.ends.size()) * 9 / 10);
}

}  // namespace
}  // namespace gw
