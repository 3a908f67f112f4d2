// 1,000 fleeing NPCs on the benchmark level, each with its perception, navigator and flee behaviour
// (15 wall checks every 0.25 s), running from 50 threats that walk about: the whole frame.
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "allocation_counter.h"
#include "behaviours/ai_behaviour_flee.h"
#include "bench_level.h"
#include "bench_report.h"
#include "engine/core/worker_pool.h"
#include "engine/navigation/detour_navigation.h"
#include "engine/physics/bullet_physics.h"
#include "platform/box_collider.h"
#include "platform/capsule_collider.h"
#include "platform/rigid_body.h"
#include "platform/world.h"

namespace {

using namespace gw;

// Times whole frames of a world where NPCs flee from threats that keep walking. The services come
// first, then the mesh, because threats and NPCs are placed on points sampled from it. One frame
// runs before the NPCs are handed their threats, sixty more warm the scene up, and the measured
// loop repeats the same walk-then-frame step. Fixed seeds give each run the same starting layout.
constexpr float kDt = 1.0f / 60;
constexpr int kNpcs = 1000;
constexpr int kThreats = 50;
constexpr int kThreatLayer = 8;
constexpr int kWallLayer = 7;

void flee_npcs_1000(benchmark::State& state) {
    // Declared before the world, so it is destroyed after it: the services in the world are given
    // its address.
    WorkerPool workers(WorkerPool::MachineThreads());  // the crowd on every core, as in the game
    World world;
    world.AddService(std::make_unique<BulletPhysics>(world, &workers));
    auto& nav = world.AddService(std::make_unique<DetourNavigation>(world, &workers));
    const std::vector<LevelShape> level = bench::Level();
    if (!nav.Build(level, {})) return state.SkipWithError("no mesh came out");
    // Starts at 1 because shape 0 of the level is the floor, which gets no collider here.
    for (size_t i = 1; i < level.size(); ++i) {  // the boxes, for the wall checks
        SceneObject& wall = world.CreateObject("wall");
        wall.SetLayer(kWallLayer);
        wall.GetTransform().SetPositionAndRotation(level[i].position, level[i].rotation);
        wall.AddComponent<BoxCollider>().size = level[i].size;
    }
    std::mt19937 random(3);
    std::uniform_real_distribution<float> coordinate(-bench::kHalfSide + 2, bench::kHalfSide - 2),
        turn(0, 360);
    // Draws until a point lands on the floor. The boxes are 2 m high, so a sample on top of one
    // fails the 0.5 m height test. The loop has no other way out, so it needs a mesh with
    // reachable floor.
    auto reachable = [&] {
        for (;;) {
            // One draw a statement: the order of a call's arguments is the compiler's to choose.
            const float x = coordinate(random);
            const float z = coordinate(random);
            const Vec3 probe(x, 0, z);
            if (auto p = nav.SamplePosition(probe, 1, NavMesh::kAllAreas); p && p->y < 0.5f) return *p;
        }
    };
    std::vector<Transform*> threats;
    std::vector<float> headings;
    for (int i = 0; i < kThreats; ++i) {
        SceneObject& threat = world.CreateObject(i == 0 ? "Player" : "threat");
        threat.SetLayer(kThreatLayer);
        threat.GetTransform().SetPosition(reachable() + Vec3(0, 1, 0));
        threat.AddComponent<CapsuleCollider>();
        threat.AddComponent<RigidBody>().isKinematic = true;
        threats.push_back(&threat.GetTransform());
        headings.push_back(turn(random));
    }
    std::vector<LineOfSight*> sights;
    for (int i = 0; i < kNpcs; ++i) {
        SceneObject& npc = world.CreateObject("npc");
        npc.GetTransform().SetPosition(reachable());
        npc.GetTransform().SetEulerAngles({0, turn(random), 0});
        // Lives until the end of this pass, so it spans all the components of one NPC and closes
        // before the next NPC is created.
        World::CreationBatch batch(world);
        npc.AddComponent<RigidBody>().isKinematic = true;
        npc.AddComponent<AINavigation>();
        LineOfSight& sight = npc.AddComponent<LineOfSight>();
        sight.viewRadius = 15;
        sight.viewAngle = 110;
        sight.targetMask = LayerMask::Of(kThreatLayer);
        sight.obstacleMask = LayerMask::Of(kWallLayer);
        AIBehaviour_Flee& flee = npc.AddComponent<AIBehaviour_Flee>();
        flee.fleeingSafeDistance = 1000;  // every sighting counts, however far
        flee.fleeingSafeTime = 60;        // and nobody calms down while measured
        flee.wallLayerMask = LayerMask::Of(kWallLayer);
        flee.raycastOffset = {0, 1, 0};
        flee.fleeTimeBeforeCall = 1000;
        sights.push_back(&sight);
    }
    // Each threat turns 15 degrees a second while moving 2 m a second, so it walks a circle of
    // about 7.6 m radius in 24 s. The starting headings differ, so the threats do not move in
    // step.
    auto walk = [&] {
        for (size_t i = 0; i < threats.size(); ++i) {
            const float heading = (headings[i] + world.GetTime().now * 15) * kDeg2Rad;
            threats[i]->Translate(Vec3(std::sin(heading), 0, std::cos(heading)) * (2.0f * kDt));
        }
    };
    world.Frame(kDt);
    // The modulo shares 50 threats among 1,000 NPCs, 20 to each: threat 0 goes to NPCs 0, 50, 100
    // and so on up to 950.
    for (size_t i = 0; i < sights.size(); ++i)  // each hears a threat, so all of them flee from the start
        sights[i]->AddTarget(*threats[i % threats.size()]);
    for (int i = 0; i < 60; ++i) {
        walk();
        world.Frame(kDt);
    }
    const long long before = bench::Allocations();
    const auto start = std::chrono::steady_clock::now();
    // Moving the threats is inside the timed loop, so its time and allocations count in both
    // figures.
    for (auto _ : state) {
        walk();
        world.Frame(kDt);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["flee_npcs_1000_ms"] = seconds * 1e3 / double(state.iterations());
    state.counters["flee_npcs_1000_frame_allocs"] =
        double(bench::Allocations() - before) / double(state.iterations());
}

// A fixed count measures the same 5 s of game time on each machine. With the warm-up that is about
// 6 s, well below the 60 s of fleeingSafeTime; raising the count far enough would break that.
BENCHMARK(flee_npcs_1000)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

int main(int argc, char** argv) {
    return gw::bench::RunWithHeadlines(argc, argv);
}
