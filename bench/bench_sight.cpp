// 1,000 NPCs looking out for the player and 50 other targets moving among the benchmark level's 100
// boxes: what their searches cost per frame, measured as the frame time of this world less that of
// the same world without the perceptions.
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "allocation_counter.h"
#include "bench_level.h"
#include "bench_report.h"
#include "engine/physics/bullet_physics.h"
#include "perception/line_of_sight.h"
#include "platform/box_collider.h"
#include "platform/capsule_collider.h"
#include "platform/rigid_body.h"
#include "platform/world.h"

namespace {

using namespace gw;

constexpr float kDt = 1.0f / 60;
constexpr int kNpcs = 1000;
constexpr int kTargets = 51;
constexpr int kTargetLayer = 8;
constexpr int kWallLayer = 7;
constexpr int kFrames = 600;

struct Run {
    double seconds = 0;
    long long allocations = 0;
};

// The same level, targets and walk for both worlds; only the perceptions differ.
Run Measure(bool withSight) {
    World world;
    // Physics runs in both worlds, so its cost drops out when the two runs are subtracted.
    world.AddService(std::make_unique<BulletPhysics>(world));
    for (const LevelShape& shape : bench::Level()) {
        SceneObject& wall = world.CreateObject("wall");
        wall.SetLayer(kWallLayer);
        wall.GetTransform().SetPositionAndRotation(shape.position, shape.rotation);
        wall.AddComponent<BoxCollider>().size = shape.size;
    }
    // The fixed seed gives both worlds the same positions and headings, as long as the number and
    // order of draws do not depend on withSight.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(-bench::kHalfSide + 1, bench::kHalfSide - 1),
        turn(0, 360);
    std::vector<Transform*> targets;
    std::vector<float> phases;
    for (int i = 0; i < kTargets; ++i) {
        // One player and 50 others make up the 51 targets.
        SceneObject& target = world.CreateObject(i == 0 ? "Player" : "target");
        target.SetLayer(kTargetLayer);
        target.GetTransform().SetPosition({coordinate(random), 1, coordinate(random)});
        target.AddComponent<CapsuleCollider>();
        target.AddComponent<RigidBody>().isKinematic = true;
        targets.push_back(&target.GetTransform());
        phases.push_back(turn(random));
    }
    for (int i = 0; i < kNpcs; ++i) {
        SceneObject& npc = world.CreateObject("npc");
        npc.GetTransform().SetPosition({coordinate(random), 1, coordinate(random)});
        npc.GetTransform().SetEulerAngles({0, turn(random), 0});
        // Must stay below the draws above: skipping earlier would shift the random sequence and
        // place the NPCs of the two worlds differently.
        if (!withSight) continue;
        // Lives to the end of the loop body, so it spans adding the component and the settings
        // made after it.
        World::CreationBatch batch(world);
        LineOfSight& sight = npc.AddComponent<LineOfSight>();
        sight.viewRadius = 15;
        sight.viewAngle = 110;
        // Targets and walls sit on separate layers, so neither mask includes the other's objects.
        sight.targetMask = LayerMask::Of(kTargetLayer);
        sight.obstacleMask = LayerMask::Of(kWallLayer);
    }
    // Turns each heading by 20 degrees a second from its own phase and steps 1.5 / 60 = 0.025
    // units a frame, so the targets walk in curves. Both worlds make these same moves.
    auto walk = [&] {
        for (size_t i = 0; i < targets.size(); ++i) {
            const float heading = (phases[i] + world.GetTime().now * 20) * kDeg2Rad;
            targets[i]->Translate(Vec3(std::sin(heading), 0, std::cos(heading)) * (1.5f * kDt));
        }
    };
    for (int i = 0; i < 60; ++i) {  // a second of warm-up: five searches each
        walk();
        world.Frame(kDt);
    }
    // Read after the warm-up, so building the world and the first searches are left out of both
    // figures.
    const long long before = bench::Allocations();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
        walk();
        world.Frame(kDt);
    }
    // Braced initialisers are evaluated left to right, so the clock is read before the allocation
    // counter.
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            bench::Allocations() - before};
}

void sight_npcs_1000(benchmark::State& state) {
    double extraSeconds = 0;
    long long extraAllocations = 0;
    for (auto _ : state) {
        const Run sight = Measure(true);
        const Run base = Measure(false);
        // What remains is the perceptions' share, since level, physics and walk are common to both
        // runs.
        extraSeconds += sight.seconds - base.seconds;
        extraAllocations += sight.allocations - base.allocations;
    }
    const double frames = double(kFrames) * double(state.iterations());
    // Takes one search per NPC every 0.2 s. Three iterations give 1800 frames, or 30 s, so 150
    // searches for each of 1000 NPCs: 150,000.
    const double searches = frames * kDt / 0.2 * kNpcs;
    state.counters["sight_npcs_1000_ms"] = extraSeconds * 1e3 / frames;
    state.counters["sight_search_allocs"] = double(extraAllocations) / searches;
}

// The count is fixed because one iteration is already long: two worlds of 660 frames, warm-up
// included.
BENCHMARK(sight_npcs_1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return gw::bench::RunWithHeadlines(argc, argv);
}
