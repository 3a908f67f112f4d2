// Navigation: building a level's mesh, and a crowd walking on it every frame.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "bench_level.h"
#include "bench_report.h"
#include "engine/core/worker_pool.h"
#include "engine/navigation/detour_navigation.h"
#include "platform/nav_agent.h"
#include "platform/world.h"

namespace {

using namespace gw;
using bench::kHalfSide;
using bench::Level;
using Clock = std::chrono::steady_clock;

constexpr float kDt = 1.0f / 60;

void navmesh_build(benchmark::State& state) {
    const std::vector<LevelShape> level = Level();
    World world;
    auto& nav = world.AddService(std::make_unique<DetourNavigation>(world));
    const auto start = Clock::now();
    for (auto _ : state) {
        if (!nav.Build(level, {})) state.SkipWithError("no mesh came out");
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["navmesh_build_ms"] = seconds * 1e3 / double(state.iterations());
}

void crowd_1000(benchmark::State& state) {
    constexpr int kAgents = 1000;
    constexpr int kPatienceFrames = 60 * 60;  // an agent that has not arrived in a minute gets a new goal
    WorkerPool workers(WorkerPool::MachineThreads());  // the crowd on every core, as in the game
    World world;
    auto& nav = world.AddService(std::make_unique<DetourNavigation>(world, &workers));
    if (!nav.Build(Level(), {})) return state.SkipWithError("no mesh came out");

    // Floor points only: the tops of the boxes are islands nobody can reach.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(-kHalfSide, kHalfSide);
    auto reachable = [&] {
        for (;;) {
            // One draw a statement: the order of a call's arguments is the compiler's to choose.
            const float x = coordinate(random);
            const float z = coordinate(random);
            const Vec3 probe(x, 0, z);
            if (auto p = nav.SamplePosition(probe, 1, NavMesh::kAllAreas); p && p->y < 0.5f) return *p;
        }
    };
    std::vector<NavAgent*> agents;
    std::vector<int> targetedAt(kAgents, 0);
    for (int i = 0; i < kAgents; ++i) {
        SceneObject& object = world.CreateObject("agent");
        object.GetTransform().SetPosition(reachable());
        agents.push_back(&object.AddComponent<NavAgent>());
        agents.back()->SetDestination(reachable());
    }
    int frame = 0;
    long long retargets = 0;
    auto retarget = [&] {
        for (int i = 0; i < kAgents; ++i) {
            NavAgent& agent = *agents[size_t(i)];
            const bool arrived = !agent.HasPath() && agent.RemainingDistance() < 1;
            if (arrived || frame - targetedAt[size_t(i)] > kPatienceFrames) {
                agent.SetDestination(reachable());
                targetedAt[size_t(i)] = frame;
                ++retargets;
            }
        }
    };
    // Ten seconds in, the first paths have come through the crowd's path queue and the first agents
    // have arrived: what follows is the steady state of walking and new goals.
    for (; frame < 600; ++frame) {
        retarget();
        world.Frame(kDt);
    }

    Clock::duration inFrames{};
    const long long allocationsBefore = bench::Allocations();
    for (auto _ : state) {
        retarget();
        const auto start = Clock::now();
        world.Frame(kDt);
        inFrames += Clock::now() - start;
        ++frame;
    }
    const double iterations = double(state.iterations());
    state.counters["crowd_1000_ms"] =
        std::chrono::duration<double, std::milli>(inFrames).count() / iterations;
    state.counters["crowd_1000_frame_allocs"] = double(bench::Allocations() - allocationsBefore) / iterations;
    state.SetLabel(std::to_string(double(retargets) / double(frame)) + " new goals a frame");
}

BENCHMARK(navmesh_build)->Unit(benchmark::kMillisecond);
BENCHMARK(crowd_1000)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

int main(int argc, char** argv) {
    return gw::bench::RunWithHeadlines(argc, argv);
}
