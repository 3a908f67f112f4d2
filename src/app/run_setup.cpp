#include "app/run_setup.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "app/loads_whole.h"
#include "app/run_outputs.h"
#include "app/run_world.h"
#include "app/scene_track_chain.h"
#include "engine/files/load_error.h"
#include "engine/files/scene_loader.h"
#include "engine/physics/bullet_physics.h"

namespace gw {

namespace {

constexpr int kMaxThreads = 256;

// The first thing wrong with the options, as the one line to print.
std::optional<std::string> BadOption(const RunOptions& options) {
    if (!(options.seconds > 0 && options.seconds <= 1e6))
        return "grimwalk: --seconds must be above 0 and at most 1000000";
    if (!(options.fps >= 1 && options.fps <= 1000)) return "grimwalk: --fps must be from 1 to 1000";
    if (!options.input.empty() && !options.tracks.empty())
        return "grimwalk: --input and --tracks cannot be given together";
    if (!(options.threads >= 1 && options.threads <= kMaxThreads))
        return fmt::format("grimwalk: --threads must be from 1 to {}", kMaxThreads);
    return std::nullopt;
}

std::optional<GameConfig> LoadGame(RunOptions& options, std::ostream& err) {
    std::optional<GameConfig> game;
    try {
        game = GameConfig::Load(options.game);
    } catch (const LoadError& e) {
        e.Print(err);
        return std::nullopt;
    }
    if (options.scene.empty() && !game->scenes.empty()) options.scene = game->scenes.front();
    if (!game->BuildIndex(options.scene)) {
        std::string names;
        for (const std::string& scene : game->scenes)
            names += (names.empty() ? "" : ", ") + scene;
        err << fmt::format("grimwalk: unknown scene '{}' (scenes: {})\n", options.scene,
                           names.empty() ? "none" : names);
        return std::nullopt;
    }
    return game;
}

// Read before the run: a bad track stops it from starting.
std::optional<RunInputs> LoadInputs(const RunOptions& options, const GameConfig& game, std::ostream& err) {
    RunInputs inputs;
    try {
        if (!options.input.empty()) inputs.track = InputTrack::Load(options.input);
        if (!options.tracks.empty()) {
            std::error_code ignored;
            if (!std::filesystem::is_directory(options.tracks, ignored)) {
                err << fmt::format("grimwalk: --tracks '{}': not a folder\n", options.tracks);
                return std::nullopt;
            }
            inputs.sceneTracks = LoadSceneTracks(options.tracks, game);
        }
    } catch (const LoadError& e) {
        e.Print(err);
        return std::nullopt;
    }
    return inputs;
}

// The first scene loaded into a world of its own, as check loads it. False when it does not load, its
// lines said.
bool FirstSceneLoads(const RunOptions& options, const GameConfig& game, std::ostream& err) {
    return LoadsWhole("grimwalk: " + options.scene, err, [&] {
        World world;
        if (options.registerTypes) options.registerTypes(world.Types());
        world.AddService(std::make_unique<BulletPhysics>(world));  // colliders get their shapes
        SceneLoader(world, game).LoadFile(game.SceneFile(*game.BuildIndex(options.scene)), 0);
        return true;
    });
}

}  // namespace

int RunScene(const RunOptions& given, FrameDriver& driver, std::ostream& out, std::ostream& err) {
    RunOptions options = given;
    if (std::optional<std::string> bad = BadOption(options)) {
        err << *bad << '\n';
        return 2;
    }
    // Threads past the cores only take turns on them, spinning while they wait; the run is the same on
    // any count, so the pool stops at the cores.
    if (const int cores = WorkerPool::MachineThreads(); options.threads > cores) {
        err << fmt::format(
            "grimwalk: --threads {} is more than the cores this run may use ({}): it works on {}\n",
            options.threads, cores, cores);
        options.threads = cores;
    }
    const std::optional<GameConfig> game = LoadGame(options, err);
    if (!game) return 2;
    std::optional<RunInputs> inputs = LoadInputs(options, *game, err);
    if (!inputs) return 2;
    RunOutputs outputs(options, *game);
    if (const std::string refused = outputs.Refusal(); !refused.empty()) {
        err << refused;
        return 2;
    }
    if (driver.OpensWindow() && !FirstSceneLoads(options, *game, err)) return 2;
    if (const std::string failed = outputs.Open(); !failed.empty()) {
        err << failed;
        return 2;
    }
    if (!driver.Open(err)) return 1;

    bool levelFailed = false;
    const int played = PlayWorld(options, *game, std::move(*inputs), driver, outputs.Trace(), outputs.Log(),
                                 out, err, levelFailed);
    // What the world wrote as it closed is in; a trace of a scene that never loaded replaces nothing.
    return outputs.Finish(played, levelFailed ? 1 : played, err);
}

}  // namespace gw
