// The physics queries perception and flight make, in a crowded scene: 1,000 NPC capsules and 100 boxes
// on a 100 x 100 area.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "allocation_counter.h"
#include "bench_report.h"
#include "engine/physics/bullet_physics.h"
#include "platform/box_collider.h"
#include "platform/capsule_collider.h"
#include "platform/collider.h"
#include "platform/physics.h"
#include "platform/rigid_body.h"
#include "platform/world.h"

namespace {

using namespace gw;

// Times sphere overlaps, raycasts and a full physics frame against one kind of crowded scene. Each
// benchmark builds its own CrowdedScene, prepares its inputs outside the timed part and passes a
// callable to Measure, which runs it for all 256 indices untimed and then cycles through them.
// Results are added up and handed to DoNotOptimize, so the compiler cannot drop the queries.
constexpr int kNpcLayer = 8;
constexpr int kWallLayer = 9;
constexpr int kPlayerLayer = 10;
constexpr float kHalfArea = 50;
constexpr int kQueries = 256;  // cycled through, so that no one place is measured alone

struct CrowdedScene {
    World world;
    // Members are initialised in the order they are declared, so world has to stay above this
    // line, which adds a service to it.
    Physics& physics = world.AddService(std::make_unique<BulletPhysics>(world));
    std::mt19937 random{7};
    std::vector<Transform*> npcs;

    // All draws share one engine, so adding or moving a call changes every later position in the
    // scene.
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }
    // A braced list is evaluated left to right, so x is always drawn before z.
    Vec3 Ground() { return {Uniform(-kHalfArea, kHalfArea), 0, Uniform(-kHalfArea, kHalfArea)}; }

    void Wall(Vec3 position, Vec3 size, float turn) {
        SceneObject& wall = world.CreateObject("wall");
        wall.SetLayer(kWallLayer);
        wall.GetTransform().SetPosition(position);
        wall.GetTransform().SetEulerAngles({0, turn, 0});
        wall.AddComponent<BoxCollider>().size = size;
    }

    CrowdedScene() {
        // The box is 1 m thick and centred half a metre down, which puts its top at y = 0. The
        // four border walls after it are 3 m high and stand on that level.
        Wall({0, -0.5f, 0}, {2 * kHalfArea, 1, 2 * kHalfArea}, 0);  // the floor
        Wall({0, 1.5f, kHalfArea}, {2 * kHalfArea, 3, 1}, 0);
        Wall({0, 1.5f, -kHalfArea}, {2 * kHalfArea, 3, 1}, 0);
        Wall({kHalfArea, 1.5f, 0}, {1, 3, 2 * kHalfArea}, 0);
        Wall({-kHalfArea, 1.5f, 0}, {1, 3, 2 * kHalfArea}, 0);
        // With the floor and four border walls, these 95 make up the 100 boxes.
        for (int i = 0; i < 95; ++i)
            Wall(Ground() + Vec3(0, 1, 0), {Uniform(1, 4), 2, Uniform(1, 4)}, Uniform(0, 360));
        for (int i = 0; i < 1000; ++i) {
            SceneObject& npc = world.CreateObject("npc");
            npc.SetLayer(kNpcLayer);
            // 0.9 m is half the capsule height set below, so the NPC stands on the floor instead
            // of sinking into it.
            npc.GetTransform().SetPosition(Ground() + Vec3(0, 0.9f, 0));
            CapsuleCollider& capsule = npc.AddComponent<CapsuleCollider>();
            capsule.radius = 0.4f;
            capsule.height = 1.8f;
            npc.AddComponent<RigidBody>().isKinematic = true;
            npcs.push_back(&npc.GetTransform());
        }
        SceneObject& player = world.CreateObject("player");
        player.SetLayer(kPlayerLayer);
        player.GetTransform().SetPosition({0, 1, 0});
        player.AddComponent<CapsuleCollider>();
        player.AddComponent<RigidBody>().freezeRotation = true;
        for (int i = 0; i < 50; ++i)
            world.Frame(0.02f);  // a second of running, as a scene has had before anyone looks
    }
};

// The query takes an index from 0 to kQueries - 1. The counter is in microseconds whatever unit
// the benchmark is registered with, so physics_step reports milliseconds in its time column but
// microseconds here.
template <class Query>
void Measure(benchmark::State& state, const char* name, Query query) {
    for (int i = 0; i < kQueries; ++i)
        query(i);  // buffers reach their size
    const long long before = bench::Allocations();
    const auto start = std::chrono::steady_clock::now();
    int i = 0;
    for (auto _ : state)
        query(i++ % kQueries);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double runs = double(state.iterations());
    state.counters[std::string(name) + "_us"] = seconds * 1e6 / runs;
    state.counters[std::string(name) + "_allocs"] = double(bench::Allocations() - before) / runs;
}

// Every layer asked: each query finds some 70 capsules and boxes and the floor, the worst case.
void overlap_sphere(benchmark::State& state) {
    CrowdedScene scene;
    std::vector<Vec3> centers;
    for (int i = 0; i < kQueries; ++i)
        centers.push_back(scene.Ground() + Vec3(0, 1, 0));
    // Kept outside the query so that its storage can be reused from call to call.
    std::vector<Collider*> found;
    size_t total = 0;
    Measure(state, "overlap_sphere", [&](int i) {
        scene.physics.OverlapSphere(centers[size_t(i)], 15, LayerMask::All(), found);
        total += found.size();
    });
    benchmark::DoNotOptimize(total);
}

// What sight asks for: its target layers (the player), from amid the crowd.
void overlap_sphere_target(benchmark::State& state) {
    CrowdedScene scene;
    std::vector<Vec3> centers;
    // Scaling by 0.2 keeps the centres within 10 m of the middle on each axis. The farthest is
    // about 14.1 m from where the player was placed, inside the 15 m radius, so the queries have a
    // player to find.
    for (int i = 0; i < kQueries; ++i)
        centers.push_back(scene.Ground() * 0.2f + Vec3(0, 1, 0));
    std::vector<Collider*> found;
    size_t total = 0;
    Measure(state, "overlap_sphere_target", [&](int i) {
        scene.physics.OverlapSphere(centers[size_t(i)], 15, LayerMask::Of(kPlayerLayer), found);
        total += found.size();
    });
    benchmark::DoNotOptimize(total);
}

void raycast(benchmark::State& state) {
    CrowdedScene scene;
    std::vector<std::pair<Vec3, Vec3>> rays;
    // The rays run level at 1 m, below the tops of the boxes and border walls, in random
    // directions. Only the wall layer is asked, so NPC capsules never count as hits.
    for (int i = 0; i < kQueries; ++i) {
        const float turn = scene.Uniform(0, 360);
        rays.emplace_back(scene.Ground() + Vec3(0, 1, 0), Rotate(Euler(0, turn, 0), Forward()));
    }
    int hits = 0;
    Measure(state, "raycast", [&](int i) {
        const auto& [origin, direction] = rays[size_t(i)];
        hits +=
            scene.physics.Raycast(origin, direction, Physics::kUnbounded, LayerMask::Of(kWallLayer)) ? 1 : 0;
    });
    benchmark::DoNotOptimize(hits);
}

// Every NPC moved by its transform, then one frame of one physics step.
void physics_step(benchmark::State& state) {
    CrowdedScene scene;
    // Flips sign on each call, so NPCs go 1 cm one way and then back. They move in every step, yet
    // the crowd does not drift however many iterations run.
    float sway = 0.01f;
    Measure(state, "physics_step", [&](int) {
        sway = -sway;
        for (Transform* npc : scene.npcs)
            npc->Translate({sway, 0, 0});
        scene.world.Frame(0.02f);
    });
}

// The library may call a benchmark function several times to settle on an iteration count, and
// each call builds the scene again. That work is outside the measured loop, so it lengthens the
// run but not the figures.
BENCHMARK(overlap_sphere)->Unit(benchmark::kMicrosecond);
BENCHMARK(overlap_sphere_target)->Unit(benchmark::kMicrosecond);
BENCHMARK(raycast)->Unit(benchmark::kMicrosecond);
BENCHMARK(physics_step)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return gw::bench::RunWithHeadlines(argc, argv);
}
