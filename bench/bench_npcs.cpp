// 1,000 path followers on the benchmark level: the whole frame they cost (routines, path
// refreshes, the crowd update).
#include <chrono>
#include <random>
#include <vector>

#include "allocation_counter.h"
#include "bench_level.h"
#include "bench_report.h"
#include "engine/core/worker_pool.h"
#include "engine/navigation/detour_navigation.h"
#include "navigation/ai_navigation_path_follower.h"
#include "navigation/path.h"
#include "navigation/path_waypoint.h"
#include "platform/world.h"

namespace {

using namespace gw;

// Times whole frames of a world full of path followers, and counts their allocations. The mesh is
// built first, because every waypoint is a point sampled from it; then come the paths, and last
// the followers that walk them. Two seconds of frames run untimed, after which the measured loop
// does nothing but step the world.
constexpr float kDt = 1.0f / 60;

void nav_npcs_1000(benchmark::State& state) {
    constexpr int kFollowers = 1000;
    constexpr int kPaths = 50;
    constexpr int kWaypoints = 30;  // long enough that nobody reaches the end while measured
    WorkerPool workers(WorkerPool::MachineThreads());  // the crowd on every core, as in the game
    World world;
    auto& nav = world.AddService(std::make_unique<DetourNavigation>(world, &workers));
    if (!nav.Build(bench::Level(), {})) return state.SkipWithError("no mesh came out");
    std::mt19937 random(5);
    std::uniform_real_distribution<float> coordinate(-bench::kHalfSide, bench::kHalfSide);
    // Draws until a sample lies on the floor: box tops are 2 m up and fail the 0.5 m test. It
    // never returns if the mesh offers no such point.
    auto reachable = [&] {
        for (;;) {
            // One draw a statement: the order of a call's arguments is the compiler's to choose.
            const float x = coordinate(random);
            const float z = coordinate(random);
            const Vec3 probe(x, 0, z);
            if (auto p = nav.SamplePosition(probe, 1, NavMesh::kAllAreas); p && p->y < 0.5f) return *p;
        }
    };
    std::vector<Path*> paths;
    for (int p = 0; p < kPaths; ++p) {
        SceneObject& holder = world.CreateObject("path");
        Path& path = holder.AddComponent<Path>();
        for (int w = 0; w < kWaypoints; ++w) {
            SceneObject& point = world.CreateObject("waypoint", &holder.GetTransform());
            point.GetTransform().SetPosition(reachable());
            path.AddWaypoint(&point.AddComponent<PathWaypoint>());
        }
        paths.push_back(&path);
    }
    {
        // One batch spans all the followers. The enclosing braces end it before the first frame
        // runs.
        World::CreationBatch batch(world);
        for (int i = 0; i < kFollowers; ++i) {
            // Twenty followers share each path: path 0 gets followers 0, 50, 100 and so on up to
            // 950. Those twenty also start on the same spot, the path's first waypoint.
            Path& path = *paths[size_t(i % kPaths)];
            SceneObject& npc = world.CreateObject("npc");
            npc.GetTransform().SetPosition(path.Waypoints.front()->GetTransform().Position());
            npc.AddComponent<AINavigation_PathFollower>().currentPath = &path;
        }
    }
    for (int i = 0; i < 120; ++i)
        world.Frame(kDt);  // everyone under way
    const long long before = bench::Allocations();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        world.Frame(kDt);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Mean over the loop: 0.9 s for 300 iterations would give 3 ms a frame.
    state.counters["nav_npcs_1000_ms"] = seconds * 1e3 / double(state.iterations());
    state.counters["nav_npcs_1000_frame_allocs"] =
        double(bench::Allocations() - before) / double(state.iterations());
}

// The fixed count covers 5 s of game time. A longer run needs kWaypoints checked again, so that
// nobody finishes a path while measured.
BENCHMARK(nav_npcs_1000)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

int main(int argc, char** argv) {
    return gw::bench::RunWithHeadlines(argc, argv);
}
