// `grimwalk map` on the trace of a long run: a yard with sheds, four NPCs and the player walking for an
// hour at 10 frames a second, and 1,000 or 100,000 events (sightings with their view cones, calls), each
// with an activity change of its NPC, spread over the yard and the hour. Read back and drawn, as the
// command does it.
#include <fmt/format.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "app/map_command.h"
#include "bench_report.h"

namespace {

using namespace gw;

// Writes a made-up run trace as JSON lines, then times RunMap reading it and drawing the picture.
// SceneRecord supplies the first line; WriteTrace follows it with one record per frame, the events
// falling due in that frame, and a closing record, so times never go backwards. The files live in
// a fresh temporary folder that is removed after the loop, and only the RunMap call is timed.
constexpr int kFrames = 36000;  // an hour at 10 frames a second
constexpr float kHalfSide = 20;
const char* const kNpcs[] = {"Gus", "Brenda", "Morty", "Edna"};

// Builds the record as a single line, since each line of the trace is one JSON object. Pieces that
// go through fmt::format double their literal braces; the first and last pieces do not go through
// it and use single ones.
std::string SceneRecord() {
    std::string line = R"({"type":"scene","name":"yard","seed":1,"fps":10,"geometry":[)";
    line += fmt::format(R"({{"name":"Ground","layer":"Ground","size":[{0},1,{0}],"position":[0,-0.5,0]}})",
                        2 * kHalfSide);
    // Lays the sheds out in three rows of four, x from -15 to 15 and z from -10 to 10, each turned
    // 15 degrees more than the last. Shed 5 stands at x -5, z 0, turned 75 degrees.
    for (int i = 0; i < 12; ++i)
        line += fmt::format(R"(,{{"name":"Shed{}","layer":"Walls","size":[3,2,2],"position":[{},1,{}],)"
                            R"("rotation":[0,{},0]}})",
                            i, -15 + 10 * (i % 4), -10 + 10 * (i / 4), 15 * i);
    line += R"(],"navmesh":[],"paths":[],"hidingSpots":[],"npcs":[)";
    for (const char* npc : kNpcs)
        line += fmt::format(R"({}{{"name":"{}","path":"{}"}})", npc == kNpcs[0] ? "" : ",", npc, npc);
    return line + R"(],"player":"Player"})"
                  "\n";
}

void WriteTrace(const std::filesystem::path& file, int events) {
    std::ofstream out(file);
    out << SceneRecord();
    std::mt19937 random(5);
    std::uniform_real_distribution<float> coordinate(-kHalfSide + 1, kHalfSide - 1), turn(0, 360);
    // Counts events over the whole run, so each frame carries on where the last one stopped. With
    // 1,000 events, event 1 waits for frame 37, as 1 * 36000 / 1000 is 36. With 100,000 the
    // product nears 3.6 billion, too big for a 32-bit int, hence the widening in the loop.
    int written = 0;
    for (int frame = 1; frame <= kFrames; ++frame) {
        const double t = frame / 10.0;
        out << fmt::format(R"({{"type":"frame","frame":{},"t":{},"objects":[)", frame, t);
        for (int i = 0; i <= 4; ++i) {
            // Each walker has its own pace and phase, so the five tracks differ. Sine for x and a
            // cosine at 1.3 times the angle for z keep each within 17 m of the middle on both
            // axes.
            const double a = t / (20 + 7 * i) + i;
            out << fmt::format(R"({}{{"path":"{}","position":[{:.3f},0,{:.3f}],"rotation":[0,{:.1f},0]}})",
                               i == 0 ? "" : ",", i == 4 ? "Player" : kNpcs[i], (kHalfSide - 3) * std::sin(a),
                               (kHalfSide - 3) * std::cos(1.3 * a), std::fmod(a * 57.3, 360.0));
        }
        out << "]}\n";
        // Spread evenly over the run: event i comes in frame 1 + i * kFrames / events.
        for (; written < events && static_cast<long long>(written) * kFrames / events < frame; ++written) {
            // Separate initialisers run in order, so the draws are the same with every compiler.
            const float x = coordinate(random), z = coordinate(random), heading = turn(random);
            // Each event turns its NPC from calm to chasing or back.
            out << fmt::format(R"({{"type":"activity","t":{},"npc":"{}","activity":"{}"}})"
                               "\n",
                               t, kNpcs[written % 4], written / 4 % 2 == 0 ? "chasing" : "calm");
            // Events 9, 19, 29 and so on are calls, the other nine in ten sightings. Those numbers
            // are odd, so modulo 4 gives only 1 or 3, and the calls come from Brenda and Edna
            // alone.
            if (written % 10 == 9)
                out << fmt::format(
                    R"({{"type":"event","t":{},"kind":"call","npc":"{}","position":[{},0,{}]}})"
                    "\n",
                    t, kNpcs[written % 4], x, z);
            else
                out << fmt::format(R"({{"type":"event","t":{},"kind":"spotted","npc":"{}","target":"Player",)"
                                   R"("position":[{},0,{}],"heading":{},"viewRadius":8,"viewAngle":90}})"
                                   "\n",
                                   t, kNpcs[written % 4], x, z, heading);
        }
    }
    out << fmt::format(R"({{"type":"end","t":{},"frames":{}}})"
                       "\n",
                       kFrames / 10.0, kFrames);
}

void map_long_run(benchmark::State& state) {
    const int events = static_cast<int>(state.range(0));
    // Kept as a mutable string because mkdtemp writes the real name over the X characters in
    // place.
    std::string folder = (std::filesystem::temp_directory_path() / "grimwalk-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) return state.SkipWithError("cannot make a temporary folder");
    const std::filesystem::path trace = std::filesystem::path(folder) / "run.trace.jsonl";
    // The stream closes when this returns, so the trace is complete on disk before the first read.
    WriteTrace(trace, events);
    double seconds = 0;
    for (auto _ : state) {
        std::ostringstream out, err;
        const auto start = std::chrono::steady_clock::now();
        const int status =
            RunMap({trace.string(), (std::filesystem::path(folder) / "run.png").string()}, out, err);
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        // Does not return here, so the folder is still removed below.
        if (status != 0) state.SkipWithError(err.str().c_str());
    }
    std::filesystem::remove_all(folder);
    state.counters[fmt::format("map_{}_events_ms", events)] = seconds * 1e3 / double(state.iterations());
}

BENCHMARK(map_long_run)
    ->Arg(1000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return gw::bench::RunWithHeadlines(argc, argv);
}
