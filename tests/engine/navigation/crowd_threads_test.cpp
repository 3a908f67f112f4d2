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

// Two blocks of agents cross a walled yard to each other's places, squeezing between two pillars.
CrowdRun Cross(int threads) {
    WorkerPool workers(threads);
    World world;
    DetourNavigation& nav = world.AddService(std::make_unique<DetourNavigation>(world, &workers));
    const LevelShape level[] = {Box({0, -0.5f, 0}, {30, 1, 30}), Box({-3, 1, 0}, {2, 2, 2}),
                                Box({3, 1, 0}, {2, 2, 2})};
    EXPECT_TRUE(nav.Build(level, {}));
    std::vector<NavAgent*> agents;
    CrowdRun run;
    for (int side : {-1, 1}) {
        for (int row = 0; row < kRows; ++row) {
            for (int k = 0; k < kPerRow; ++k) {
                const Vec3 at(float(k - kPerRow / 2) * 1.5f, 0, float(side) * (6 + float(row) * 1.5f));
                SceneObject& object = world.CreateObject("npc");
                object.GetTransform().SetPosition(at);
                World::CreationBatch batch(world);
                agents.push_back(&object.AddComponent<NavAgent>());
                // The front row goes to the far end, so that nobody has to pass those already there.
                run.goals.push_back({at.x, 0, -float(side) * (6 + float(kRows - 1 - row) * 1.5f)});
            }
        }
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
