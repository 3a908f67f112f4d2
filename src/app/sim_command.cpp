#include "app/sim_command.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>

#include "app/log_printer.h"
#include "app/map_drawing.h"
#include "app/progress_bar.h"
#include "app/run_recorder.h"
#include "app/run_trace.h"
#include "engine/animation/animation_system.h"
#include "engine/audio/sound_mixer.h"
#include "engine/core/scene_system.h"
#include "engine/files/game_config.h"
#include "engine/files/input_track.h"
#include "engine/files/load_error.h"
#include "engine/navigation/detour_navigation.h"
#include "engine/physics/bullet_physics.h"
#include "engine/trace/trace_writer.h"
#include "platform/ad_bridge.h"
#include "platform/stored_settings.h"

namespace gw {

namespace {

// The first thing wrong with the options, as the one line to print.
std::optional<std::string> BadOption(const SimOptions& options) {
    if (!(options.seconds > 0 && options.seconds <= 1e6))
        return "grimwalk: --seconds must be above 0 and at most 1000000";
    if (!(options.fps >= 1 && options.fps <= 1000)) return "grimwalk: --fps must be from 1 to 1000";
    return std::nullopt;
}

// Output files may name a folder that is not there yet (out/run.jsonl); a failure shows when opening.
void MakeParentFolder(const std::string& file) {
    std::error_code ignored;
    const std::filesystem::path parent = std::filesystem::path(file).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
}

std::string Counted(int count, std::string_view one, std::string_view many) {
    return fmt::format("{} {}", count, count == 1 ? one : many);
}

std::string StoryLine(const RunStory& story) {
    const std::string calls =
        Counted(story.policeCalls, "police call", "police calls") +
        (story.policeCalls > 0 ? fmt::format(" (the first at {:.2f} s)", story.firstCallTime) : "");
    const std::string police =
        story.policeArrived ? fmt::format("arrived at {:.2f} s", story.arrivalTime) : "did not arrive";
    return fmt::format("{}, {}, {}, {}; the police {}", Counted(story.sightings, "sighting", "sightings"),
                       Counted(story.flights, "flight", "flights"), Counted(story.hides, "hide", "hides"),
                       calls, police);
}

// The map of the run, from the trace it wrote (the file, or the one kept in memory). A map that cannot
// be drawn or written fails the run after the fact: the trace is there all the same.
int DrawTheMap(const SimOptions& options, std::ofstream& traceFile, std::stringstream& memoryTrace,
               std::ostream& err) {
    RunTrace run;
    std::string error;
    bool read = false;
    if (traceFile.is_open()) {
        traceFile.flush();
        read = ReadRunTrace(options.trace, run, error);
    } else {
        read = ParseRunTrace(memoryTrace, options.scene, run, error);
    }
    if (!read || !DrawMap(run, options.map, error)) {
        err << error << '\n';
        return 1;
    }
    return 0;
}

void PrintErrors(const LoadError& e, std::ostream& err) {
    for (const std::string& line : e.Errors())
        err << line << '\n';
}

}  // namespace

int RunSim(const SimOptions& options, std::ostream& out, std::ostream& err) {
    if (std::optional<std::string> bad = BadOption(options)) {
        err << *bad << '\n';
        return 2;
    }
    std::optional<GameConfig> game;
    try {
        game = GameConfig::Load(options.game);
    } catch (const LoadError& e) {
        PrintErrors(e, err);
        return 2;
    }
    if (!game->BuildIndex(options.scene)) {
        std::string names;
        for (const std::string& scene : game->scenes)
            names += (names.empty() ? "" : ", ") + scene;
        err << fmt::format("grimwalk: unknown scene '{}' (scenes: {})\n", options.scene,
                           names.empty() ? "none" : names);
        return 2;
    }
    std::optional<InputTrack> track;  // read before the run: a bad track stops it from starting
    if (!options.input.empty()) {
        try {
            track = InputTrack::Load(options.input);
        } catch (const LoadError& e) {
            PrintErrors(e, err);
            return 2;
        }
    }
    std::ofstream traceFile;
    if (!options.trace.empty()) {
        MakeParentFolder(options.trace);
        traceFile.open(options.trace, std::ios::trunc);
        if (!traceFile) {
            err << fmt::format("grimwalk: cannot write to the trace file '{}'\n", options.trace);
            return 2;
        }
    }
    std::stringstream memoryTrace;  // a map without a trace file is drawn from this
    std::ostream* trace = traceFile.is_open()   ? static_cast<std::ostream*>(&traceFile)
                          : options.map.empty() ? nullptr
                                                : &memoryTrace;
    std::ofstream logFile;  // outlives the world: objects may log while it closes
    if (!options.log.empty()) {
        MakeParentFolder(options.log);
        logFile.open(options.log, std::ios::app);
        if (!logFile) {
            err << fmt::format("grimwalk: cannot write to the log file '{}'\n", options.log);
            return 2;
        }
    }

    LogPrinter printer(out, {options.timestamps, options.foldRepeats});  // outlives the world too
    World world;
    if (options.registerTypes) options.registerTypes(world.Types());
    world.GetRandom().Seed(options.seed);
    world.GetLog().AddSink([&](LogLevel, std::string_view text) {
        printer.Print(world.GetTime().now, text);
        if (logFile.is_open()) logFile << text << '\n';
    });
    auto& settings = world.AddService(std::make_unique<StoredSettings>(
        options.settings.empty() ? StoredSettings::DefaultPath() : std::filesystem::path(options.settings),
        world.GetLog()));
    settings.Load();
    world.AddService(std::make_unique<AdBridge>(world.GetLog()));
    if (track) world.AddService(std::make_unique<InputTrackPlayer>(world, std::move(*track)));
    world.AddService(std::make_unique<BulletPhysics>(world));
    SceneSystem& scenes = world.AddService(std::make_unique<SceneSystem>(world, *game));
    DetourNavigation& navigation = world.AddService(std::make_unique<DetourNavigation>(world));
    if (trace != nullptr) world.AddService(std::make_unique<TraceWriter>(world, *trace));
    world.AddService(std::make_unique<AnimationSystem>(world));
    world.AddService(std::make_unique<SoundMixer>(world));
    try {
        scenes.LoadFirstScene(options.scene);
    } catch (const LoadError& e) {
        PrintErrors(e, err);
        return 2;
    } catch (const std::bad_alloc&) {
        throw;  // the program's own failure, not the scene's
    } catch (const std::exception& e) {
        err << fmt::format("grimwalk: {}: {}\n", options.scene, e.what());
        return 2;
    }
    RunRecorder& recorder = world.AddService(std::make_unique<RunRecorder>(
        world, scenes, navigation, *game, RunRecorder::SceneInfo{options.scene, options.seed, options.fps},
        trace));

    const auto frames = static_cast<long long>(std::max(1.0, std::round(options.seconds * options.fps)));
    const float dt = static_cast<float>(1 / options.fps);
    const auto start = std::chrono::steady_clock::now();
    std::optional<ProgressBar> bar;
    if (options.progress) bar.emplace(err);
    try {
        for (long long i = 0; i < frames; ++i) {
            world.Frame(dt);
            if (bar) bar->Update(double(i + 1) / options.fps, double(frames) / options.fps);
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        err << fmt::format("grimwalk: the run failed at {:.3f} s: {}\n", world.GetTime().now, e.what());
        return 1;
    }
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    recorder.Finish();
    bar.reset();
    printer.Flush();
    out.flush();  // the log before the summary, where both go to one terminal
    const double simulated = double(frames) / options.fps;
    err << fmt::format("simulated {:g} s in {:.3f} s real ({:.0f} times faster than real time)\n", simulated,
                       real, simulated / std::max(real, 1e-6));
    err << StoryLine(recorder.Story()) << '\n';
    // Their errors are in the log; a run without its level or its next scene played something else.
    const int failedMeshes = navigation.FailedBuilds(), failedLoads = scenes.FailedLoads();
    const bool failed = failedMeshes > 0 || failedLoads > 0;
    if (failed) {
        err << fmt::format("grimwalk: the run failed: {}, {}\n",
                           Counted(failedMeshes, "navigation mesh not built", "navigation meshes not built"),
                           Counted(failedLoads, "scene not loaded", "scenes not loaded"));
    }
    const int mapped = options.map.empty() ? 0 : DrawTheMap(options, traceFile, memoryTrace, err);
    return failed ? 1 : mapped;
}

}  // namespace gw
