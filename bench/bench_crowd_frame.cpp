// Thousands of NPCs in one frame: N wanderers on a 200 m by 200 m ground with 60 walls, each looking
// for the player five times a second, one in four also fleeing from it with its wall-check fan four
// times a second, while the player (a dynamic body) circles the middle. The whole frame, as
// `grimwalk sim` runs it (the run recorder too): mean and 95th percentile over 20 s after 2 s of
// warm-up, the process's CPU time a frame (every thread's, waiting ones too), the allocations, and
// where the frame goes on its own thread, phase by phase: its own work and its waits for the others.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "app/run_recorder.h"
#include "behaviours/ai_behaviour_flee.h"
#include "bench_report.h"
#include "engine/core/frame_profile.h"
#include "engine/core/worker_pool.h"
#include "engine/navigation/detour_navigation.h"
#include "engine/physics/bullet_physics.h"
#include "engine/scenes/scene_system.h"
#include "navigation/ai_navigation_wanderer.h"
#include "perception/line_of_sight.h"
#include "platform/box_collider.h"
#include "platform/capsule_collider.h"
#include "platform/rigid_body.h"
#include "platform/world.h"

namespace {

using namespace gw;
using Clock = std::chrono::steady_clock;

constexpr float kDt = 1.0f / 60;
constexpr int kWarmUpFrames = 2 * 60;
constexpr int kMeasuredFrames = 20 * 60;
constexpr float kHalfSide = 100;
constexpr int kWalls = 60;
constexpr float kPlayerCircle = 20;  // m from the middle
constexpr float kPlayerSpeed = 4;    // m/s
constexpr int kGroundLayer = 6, kWallLayer = 7, kPlayerLayer = 8, kNpcLayer = 10;

std::vector<LevelShape> Level() {
    std::mt19937 random(17);
    std::uniform_real_distribution<float> place(-kHalfSide + 5, kHalfSide - 5), length(4, 12), turn(0, 360);
    std::vector<LevelShape> shapes(1);
    shapes[0].layer = kGroundLayer;
    shapes[0].position = {0, -0.5f, 0};
    shapes[0].size = {2 * kHalfSide, 1, 2 * kHalfSide};
    for (int i = 0; i < kWalls; ++i) {
        LevelShape wall;
        wall.layer = kWallLayer;
        wall.position = {place(random), 1.25f, place(random)};
        wall.size = {length(random), 2.5f, 0.5f};
        wall.rotation = Euler(0, turn(random), 0);
        shapes.push_back(wall);
    }
    return shapes;
}

// What the run came to: every NPC's pose after every measured frame, folded (FNV-1a over the bits).
// Printed beside the figures, so that two builds or two changes can be seen to play the same run.
struct PoseHash {
    uint64_t value = 1469598103934665603ull;
    void Add(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            value ^= (bits >> (8 * i)) & 0xff;
            value *= 1099511628211ull;
        }
    }
    void Add(const Transform& t) {
        const Vec3 p = t.Position();
        const Quat q = t.Rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
            Add(f);
    }
};

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Figures {
    double meanMs = 0, p95Ms = 0, cpuMs = 0, allocs = 0;
    uint64_t hash = 0;
    std::array<double, kFramePhases> phaseMs{}, waitMs{};
};

std::optional<Figures> RunCrowd(int npcs, int threads) {
    WorkerPool workers(threads);
    World world;
    world.GetRandom().Seed(1);
    world.AddService(std::make_unique<BulletPhysics>(world, &workers));
    auto& scenes = world.AddService(std::make_unique<SceneSystem>(world, GameConfig{}));
    auto& nav = world.AddService(std::make_unique<DetourNavigation>(world, &workers));
    NavMeshSettings settings;
    settings.agentRadius = 0.4f;
    settings.cellSize = 0.3f;
    const std::vector<LevelShape> level = Level();
    if (!nav.Build(level, settings)) return std::nullopt;
    for (const LevelShape& shape : level) {
        SceneObject& wall = world.CreateObject("wall");
        wall.SetLayer(shape.layer);
        wall.GetTransform().SetPositionAndRotation(shape.position, shape.rotation);
        wall.AddComponent<BoxCollider>().size = shape.size;
    }

    SceneObject& player = world.CreateObject("Player");
    player.SetTag("Player");
    player.SetLayer(kPlayerLayer);
    player.GetTransform().SetPosition({kPlayerCircle, 1, 0});
    player.AddComponent<CapsuleCollider>();
    // Dynamic, as the first-person controller's body is: walked by its velocity.
    RigidBody& playerBody = player.AddComponent<RigidBody>();
    playerBody.useGravity = false;
    playerBody.freezeRotation = true;

    std::mt19937 random(3);
    std::uniform_real_distribution<float> coordinate(-kHalfSide + 2, kHalfSide - 2), turn(0, 360);
    auto reachable = [&] {
        for (;;) {
            // One draw a statement: the order of a call's arguments is the compiler's to choose.
            const float x = coordinate(random);
            const float z = coordinate(random);
            const Vec3 probe(x, 0, z);
            if (auto p = nav.SamplePosition(probe, 1, NavMesh::kAllAreas); p && p->y < 0.5f) return *p;
        }
    };
    std::vector<Transform*> bodies;
    std::vector<LineOfSight*> fleeSights;
    for (int i = 0; i < npcs; ++i) {
        SceneObject& npc = world.CreateObject("npc" + std::to_string(i));
        npc.SetLayer(kNpcLayer);
        npc.GetTransform().SetPosition(reachable());
        npc.GetTransform().SetEulerAngles({0, turn(random), 0});
        World::CreationBatch batch(world);
        npc.AddComponent<RigidBody>().isKinematic = true;
        CapsuleCollider& capsule = npc.AddComponent<CapsuleCollider>();
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        capsule.center = {0, 0.9f, 0};
        NavAgent& agent = npc.AddComponent<NavAgent>();
        agent.SetSpeed(1.5f);
        agent.SetRadius(0.4f);
        AINavigation_Wanderer& wanderer = npc.AddComponent<AINavigation_Wanderer>();
        wanderer.wanderRadiusMinMax = {10, 10};
        wanderer.wanderDelayMinMax = {1, 3};
        LineOfSight& sight = npc.AddComponent<LineOfSight>();
        sight.viewRadius = 15;
        sight.viewAngle = 110;
        sight.targetMask = LayerMask::Of(kPlayerLayer);
        sight.obstacleMask = LayerMask::Of(kWallLayer);
        if (i % 4 == 0) {
            AIBehaviour_Flee& flee = npc.AddComponent<AIBehaviour_Flee>();
            flee.fleeingSpeed = 3;
            flee.fleeingSafeDistance = 1000;  // the player counts however far it is
            flee.fleeingSafeTime = 60;        // and nobody calms down while measured
            flee.wallLayerMask = LayerMask::Of(kWallLayer);
            flee.raycastOffset = {0, 1, 0};
            flee.fleeTimeBeforeCall = 1000;
            fleeSights.push_back(&sight);
        }
        bodies.push_back(&npc.GetTransform());
    }
    world.AddService(std::make_unique<RunRecorder>(world, scenes, nav, GameConfig{},
                                                   RunRecorder::SceneInfo{"crowd"}, nullptr));

    Transform& walker = player.GetTransform();
    auto circle = [&] {  // toward where the circle is a frame from now
        const float angle = (world.GetTime().now + kDt) * kPlayerSpeed / kPlayerCircle;
        const Vec3 next(kPlayerCircle * std::cos(angle), 1, kPlayerCircle * std::sin(angle));
        playerBody.SetVelocity((next - walker.Position()) / kDt);
    };
    world.Frame(kDt);
    for (LineOfSight* sight : fleeSights)  // each hears the player, so all of them flee from the start
        sight->AddTarget(walker);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        circle();
        world.Frame(kDt);
    }

    std::vector<double> frameMs;
    frameMs.reserve(kMeasuredFrames);
    PoseHash hash;
    FrameProfile profile(&workers);
    world.SetFrameProfile(&profile);
    const long long before = bench::Allocations();
    long long untimedAllocations = 0;
    double hashingCpu = 0;  // the main thread's, between the frames
    const double cpuBefore = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < kMeasuredFrames; ++i) {
        circle();
        const auto start = Clock::now();
        world.Frame(kDt);
        frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        const long long hashing = bench::Allocations();
        const double hashingFrom = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        for (const Transform* body : bodies)
            hash.Add(*body);
        hashingCpu += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - hashingFrom;
        untimedAllocations += bench::Allocations() - hashing;
    }
    Figures figures;
    figures.cpuMs = (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore - hashingCpu) * 1000 / kMeasuredFrames;
    world.SetFrameProfile(nullptr);
    for (int phase = 0; phase < kFramePhases; ++phase) {
        figures.phaseMs[size_t(phase)] = profile.PhaseMs(FramePhase(phase));
        figures.waitMs[size_t(phase)] = profile.WaitMs(FramePhase(phase));
    }
    figures.allocs = double(bench::Allocations() - before - untimedAllocations) / kMeasuredFrames;
    double total = 0;
    for (double ms : frameMs)
        total += ms;
    figures.meanMs = total / kMeasuredFrames;
    std::sort(frameMs.begin(), frameMs.end());
    figures.p95Ms = frameMs[size_t(kMeasuredFrames * 95 / 100)];
    figures.hash = hash.value;
    return figures;
}

// The frame on every core, by NPC count: what the one-thread runs compare with.
std::map<int, double> manyThreadsMs;

// Where a frame goes on its own thread at this many NPCs, phase by phase, as "NAME_phase_PHASE_ms"
// (and its waits for the other threads, "..._wait_ms") with the suffix after each.
void ReportPhases(benchmark::State& state, const std::string& name, const std::string& suffix,
                  const Figures& figures) {
    for (int phase = 0; phase < kFramePhases; ++phase) {
        const std::string phaseName = name + "_phase_" + std::string(kFramePhaseNames[size_t(phase)]);
        state.counters[phaseName + "_ms" + suffix] = figures.phaseMs[size_t(phase)];
        if (suffix.empty()) state.counters[phaseName + "_wait_ms"] = figures.waitMs[size_t(phase)];
    }
}

void Report(benchmark::State& state, int npcs, const Figures& figures) {
    const std::string name = "npcs_" + std::to_string(npcs);
    state.counters[name + "_frame_ms"] = figures.meanMs;
    state.counters[name + "_frame_p95_ms"] = figures.p95Ms;
    state.counters[name + "_frame_cpu_ms"] = figures.cpuMs;
    state.counters[name + "_frame_allocs"] = figures.allocs;
    if (npcs >= 3000) ReportPhases(state, name, "", figures);
}

void npcs_frame(benchmark::State& state) {
    const int npcs = int(state.range(0));
    for (auto _ : state) {
        const std::optional<Figures> figures = RunCrowd(npcs, WorkerPool::MachineThreads());
        if (!figures) return state.SkipWithError("no mesh came out");
        Report(state, npcs, *figures);
        manyThreadsMs[npcs] = figures->meanMs;
        state.SetLabel(fmt::format("poses {:016x}", figures->hash));
    }
}

// The same run on one thread: what one core costs and how much faster all of them make it, and at the
// smallest crowd the poses it comes to on other counts, which must not differ.
void npcs_frame_threads(benchmark::State& state) {
    const int npcs = int(state.range(0));
    const std::string name = "npcs_" + std::to_string(npcs);
    for (auto _ : state) {
        const std::optional<Figures> one = RunCrowd(npcs, 1);
        if (!one) return state.SkipWithError("no mesh came out");
        state.counters[name + "_frame_ms_1thread"] = one->meanMs;
        if (npcs >= 3000) ReportPhases(state, name, "_1thread", *one);
        if (const auto many = manyThreadsMs.find(npcs); many != manyThreadsMs.end())
            state.counters[name + "_frame_speedup"] = one->meanMs / many->second;
        if (npcs > 1000) continue;
        for (int threads : {2, 8, 15}) {
            const std::optional<Figures> many = RunCrowd(npcs, threads);
            if (!many || many->hash != one->hash) {
                return state.SkipWithError(
                    fmt::format("the poses on {} threads differ from those on one", threads).c_str());
            }
        }
        state.SetLabel(fmt::format("poses {:016x} on 1, 2, 8 and 15 threads", one->hash));
    }
}

BENCHMARK(npcs_frame)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(npcs_frame_threads)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return gw::bench::RunWithHeadlines(argc, argv);
}
