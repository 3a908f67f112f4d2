// Routines and per-frame hooks: the two costs every frame pays for every NPC.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include "allocation_counter.h"
#include "bench_report.h"
#include "platform/world.h"

namespace {

using namespace gw;

// Measures what a World frame costs per resumed routine and per overridden OnFrame call. Each
// benchmark fills its own world, runs three untimed frames, then hands the world to TimeFrames,
// which steps it once per iteration. The elapsed time is divided by iterations times population,
// so a counter holds nanoseconds for one resume or one hook, with the frame's fixed cost spread
// over them.
class Ticker : public Component {
  public:
    long long ticks = 0;
    Routine EveryFrame() {
        for (;;) {
            co_await Wait::NextFrame();
            ++ticks;
        }
    }
};

class Counter : public Component {
  public:
    long long frames = 0;
    void OnFrame() override { ++frames; }
};

// Reads the clock once on each side of the whole loop, so its cost is not paid per frame. Callers
// use state.iterations() only after this returns, when the loop is complete.
double TimeFrames(benchmark::State& state, World& world) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        world.Frame(1.0f / 60);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void routine(benchmark::State& state) {
    constexpr int kRoutines = 100'000;
    World world;
    Ticker& ticker = world.CreateObject("ticker").AddComponent<Ticker>();
    for (int i = 0; i < kRoutines; ++i)
        ticker.StartRoutine(ticker.EveryFrame());
    for (int i = 0; i < 3; ++i)
        world.Frame(1.0f / 60);  // queues reach their size
    const long long before = bench::Allocations();
    const double seconds = TimeFrames(state, world);
    // Each frame resumes every routine once: 10 iterations make 1,000,000 resumes, so 0.02 s comes
    // to 20 ns each.
    const double resumes = double(state.iterations()) * kRoutines;
    state.counters["routine_resume_ns"] = seconds * 1e9 / resumes;
    state.counters["routine_resume_allocs"] = double(bench::Allocations() - before) / resumes;
    benchmark::DoNotOptimize(ticker.ticks);
}

void frame(benchmark::State& state) {
    constexpr int kComponents = 10'000;
    World world;
    std::vector<Counter*> counters;
    for (int i = 0; i < kComponents; ++i)
        counters.push_back(&world.CreateObject("c").AddComponent<Counter>());
    for (int i = 0; i < 3; ++i)
        world.Frame(1.0f / 60);
    const double seconds = TimeFrames(state, world);
    state.counters["frame_hook_ns"] = seconds * 1e9 / (double(state.iterations()) * kComponents);
    benchmark::DoNotOptimize(counters.front()->frames);
}

BENCHMARK(routine)->Unit(benchmark::kMillisecond);
BENCHMARK(frame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return gw::bench::RunWithHeadlines(argc, argv);
}
