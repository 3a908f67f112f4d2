#include "app/sim_command.h"

#include <fcntl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "app/file_output_buffer.h"
#include "app/log_printer.h"
#include "app/map_drawing.h"
#include "app/minigame_recorder.h"
#include "app/output_file.h"
#include "app/output_target.h"
#include "app/printer_clock.h"
#include "app/progress_bar.h"
#include "app/run_recorder.h"
#include "app/run_trace.h"
#include "app/scene_maps.h"
#include "app/scene_summary.h"
#include "app/scene_track_chain.h"
#include "engine/animation/animation_system.h"
#include "engine/audio/sound_mixer.h"
#include "engine/core/scene_system.h"
#include "engine/files/game_config.h"
#include "engine/files/input_track.h"
#include "engine/files/load_error.h"
#include "engine/files/scene_loader.h"
#include "engine/navigation/detour_navigation.h"
#include "engine/physics/bullet_physics.h"
#include "engine/trace/trace_writer.h"
#include "navigation/ai_navigation.h"
#include "platform/ad_bridge.h"
#include "platform/stored_settings.h"

namespace gw {

namespace {

constexpr int kMaxThreads = 256;

// The first thing wrong with the options, as the one line to print.
std::optional<std::string> BadOption(const SimOptions& options) {
    if (!(options.seconds > 0 && options.seconds <= 1e6))
        return "grimwalk: --seconds must be above 0 and at most 1000000";
    if (!(options.fps >= 1 && options.fps <= 1000)) return "grimwalk: --fps must be from 1 to 1000";
    if (!options.input.empty() && !options.tracks.empty())
        return "grimwalk: --input and --tracks cannot be given together";
    if (!(options.threads >= 1 && options.threads <= kMaxThreads))
        return fmt::format("grimwalk: --threads must be from 1 to {}", kMaxThreads);
    return std::nullopt;
}

// The files a run reads, which none of its outputs may replace.
std::vector<NamedFile> InputsOf(const SimOptions& options, const GameConfig& game,
                                const std::filesystem::path& settings) {
    std::vector<NamedFile> inputs{{options.game, "the game file"}};
    if (!settings.empty()) inputs.push_back({settings, "the settings file"});
    for (size_t i = 0; i < game.scenes.size(); ++i)
        inputs.push_back({game.SceneFile(int(i)), "a scene file of the game"});
    if (!options.input.empty()) inputs.push_back({options.input, "the input track"});
    for (const std::string& scene : options.tracks.empty() ? std::vector<std::string>{} : game.scenes)
        inputs.push_back({SceneTrackFile(options.tracks, scene), "an input track"});
    return inputs;
}

std::string CannotWrite(std::string_view what, const std::string& file, const std::string& reason) {
    return fmt::format("grimwalk: cannot write the {} '{}': {}\n", what, file, reason);
}

// Every output is looked at before the run: none may replace what the run reads, or another output.
// The line to print for the first that is refused.
std::string RefusedOutput(const SimOptions& options, const GameConfig& game,
                          const std::filesystem::path& settings) {
    std::vector<NamedFile> named = InputsOf(options, game, settings);
    const std::string mapFile = NamesMapFolder(options.map) ? "" : options.map;  // a folder's are told later
    const struct {
        const std::string& file;
        std::string_view what;
        bool devicesAllowed;
    } outputs[] = {{options.trace, "trace file", false},
                   {mapFile, "map", false},
                   {options.log, "log file", true},
                   {options.screenshot, "screenshot", false}};
    for (const auto& output : outputs) {
        if (output.file.empty()) continue;
        if (const std::string refusal = OutputRefusal(output.file, named, output.devicesAllowed);
            !refusal.empty())
            return CannotWrite(output.what, output.file, refusal);
        named.push_back({output.file, fmt::format("the {}", output.what)});
    }
    return {};
}

// The log is appended to, never replaced, so a device or a FIFO may take it.
std::unique_ptr<FileOutputBuffer> OpenLog(const std::string& file, std::string& error) {
    std::error_code ignored;
    const std::filesystem::path parent = std::filesystem::path(file).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);  // else opening tells why
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<FileOutputBuffer>(fd);
}

std::string Counted(int count, std::string_view one, std::string_view many) {
    return fmt::format("{} {}", count, count == 1 ? one : many);
}

}  // namespace

std::string Pace(double simulated, double real) {
    const double ratio = simulated / std::max(real, 1e-6);
    if (ratio >= 10) return fmt::format("{:.0f} times faster than real time", ratio);
    if (ratio >= 1) return fmt::format("{:.1f} times faster than real time", ratio);
    return fmt::format("{:.1f} times slower than real time", 1 / std::max(ratio, 1e-9));
}

namespace {

std::string StoryLine(const RunStory& story) {
    const std::string calls =
        Counted(story.policeCalls, "police call", "police calls") +
        (story.policeCalls > 0 ? fmt::format(" (the first at {:.2f} s)", story.firstCallTime) : "");
    const std::string police =
        story.policeArrived ? fmt::format("arrived at {:.2f} s", story.arrivalTime) : "did not arrive";
    // Scenes without notes or killers keep the line they always had.
    const std::string interaction =
        story.notesRead + story.deaths == 0
            ? ""
            : fmt::format("; {}, {}", Counted(story.notesRead, "note read", "notes read"),
                          Counted(story.deaths, "death", "deaths"));
    const std::string talks = story.talks == 0 ? "" : "; " + Counted(story.talks, "talk", "talks");
    const std::string codes =
        story.entries == 0 ? ""
                           : fmt::format("; {} entered ({} accepted{})",
                                         Counted(story.entries, "code", "codes"), story.accepted,
                                         story.secrets == 0 ? "" : fmt::format(", {} secret", story.secrets));
    const std::string scenes =
        story.sceneLoads == 0 ? "" : "; " + Counted(story.sceneLoads, "scene loaded", "scenes loaded");
    return fmt::format("{}, {}, {}, {}; the police {}{}{}{}{}",
                       Counted(story.sightings, "sighting", "sightings"),
                       Counted(story.flights, "flight", "flights"), Counted(story.hides, "hide", "hides"),
                       calls, police, interaction, talks, codes, scenes);
}

// A chained run prints at most this many lines of a scene's story: a screen of them.
constexpr size_t kSceneStoryLines = 40;

// The names the NPCs' lines are told by.
std::vector<std::string> NpcNames(World& world) {
    std::vector<std::string> names;
    world.VisitObjects([&](SceneObject& object) {
        if (object.Get<AINavigation>() != nullptr) names.push_back(object.Name());
    });
    return names;
}

// Sim's own frames: as fast as they go, with a progress bar on a terminal.
class FixedFrames final : public FrameDriver {
  public:
    FixedFrames(const SimOptions& options, std::ostream& err) : fps_(options.fps) {
        if (options.progress) bar_.emplace(err);
    }

    void Run(World& world, long long frames, float dt) override {
        for (long long i = 0; i < frames && !world.QuitRequested(); ++i) {
            world.Frame(dt);
            if (bar_) bar_->Update(double(i + 1) / fps_, double(frames) / fps_);
        }
    }

  private:
    double fps_;
    std::optional<ProgressBar> bar_;
};

void PrintErrors(const LoadError& e, std::ostream& err) {
    for (const std::string& line : e.Errors())
        err << line << '\n';
}

// The first scene loaded into a world of its own, as check loads it: a driver that opens a window has
// its file's errors told before it looks for one. False when it does not load, its lines said.
bool FirstSceneLoads(const SimOptions& options, const GameConfig& game, std::ostream& err) {
    try {
        World world;
        if (options.registerTypes) options.registerTypes(world.Types());
        world.AddService(std::make_unique<BulletPhysics>(world));  // colliders get their shapes
        SceneLoader(world, game).LoadFile(game.SceneFile(*game.BuildIndex(options.scene)), 0);
        return true;
    } catch (const LoadError& e) {
        PrintErrors(e, err);
    } catch (const std::bad_alloc&) {
        throw;  // the program's own failure, not the scene's
    } catch (const std::exception& e) {
        err << fmt::format("grimwalk: {}: {}\n", options.scene, e.what());
    }
    return false;
}

// Plays the scene into the given trace and log (either may be null): 0 when the run ends, 1 when it
// breaks off, 2 when the scene does not load. A run that ends without its level's navigation mesh or
// its next scene played something else: that sets levelFailed. The world is gone when this returns,
// with all it wrote.
int Play(const SimOptions& options, const GameConfig& game, std::optional<InputTrack> track,
         std::optional<std::map<int, InputTrack>> sceneTracks, const std::filesystem::path& settingsFile,
         std::ostream* trace, std::ostream* log, std::ostream& out, std::ostream& err, bool& levelFailed) {
    const bool chained = sceneTracks.has_value();
    // outlives the world
    LogPrinter printer(out, {options.timestamps, options.foldRepeats});
    if (chained)
        printer.LimitSections(kSceneStoryLines, options.log.empty() ? "the full log (--log)" : options.log);
    bool closing = false;  // the world is going: its services are no more
    WorkerPool workers(options.threads);
    World world;
    if (options.registerTypes) options.registerTypes(world.Types());
    world.GetRandom().Seed(options.seed);
    SceneTrackChain* chain = nullptr;
    SceneSystem* sceneSystem = nullptr;
    std::vector<std::pair<float, std::string>> loading;  // a scene's lines before its heading
    uint64_t speakersAt = ~uint64_t(0);
    world.GetLog().AddSink([&](LogLevel, std::string_view text) {
        if (log != nullptr) *log << text << '\n';
        if (closing) {
            // A chained run's story ended with its table; what the world says as it closes is in the log.
            if (!chained) printer.Print(world.GetTime().now, text);
            return;
        }
        if (options.foldRepeats &&
            std::exchange(speakersAt, world.ComponentsAdded()) != world.ComponentsAdded())
            printer.SetSpeakers(NpcNames(world));
        // Before the chain has told a scene's start (or while no scene is there), a line waits for it; so
        // does what a scene loaded after the chain's says before it becomes the chain's.
        if (chain != nullptr &&
            (chain->Handle() == 0 || sceneSystem == nullptr ||
             chain->Handle() != sceneSystem->ActiveSceneHandle() || world.ActingScene() > chain->Handle())) {
            loading.emplace_back(world.GetTime().now, text);
        } else {
            printer.Print(world.GetTime().now, text);
        }
    });
    // Gone before the world, on every way out.
    const struct Closing {
        bool& closing;
        ~Closing() { closing = true; }
    } closingMark{closing};
    const auto printLoading = [&] {
        for (const auto& [time, text] : loading)
            printer.Print(time, text);
        loading.clear();
    };
    auto& settings = world.AddService(settingsFile.empty()
                                          ? std::make_unique<StoredSettings>(world.GetLog())
                                          : std::make_unique<StoredSettings>(settingsFile, world.GetLog()));
    settings.Load();
    world.AddService(std::make_unique<AdBridge>(world.GetLog()));
    if (options.foldRepeats) world.AddService(std::make_unique<PrinterClock>(world, printer));
    if (track) world.AddService(std::make_unique<InputTrackPlayer>(world, std::move(*track)));
    if (chained) {
        chain = &world.AddService(std::make_unique<SceneTrackChain>(world, std::move(*sceneTracks)));
        chain->OnEnter([&](const SceneTrackChain::Visit* visit) {
            printer.Heading(visit == nullptr
                                ? "== no scene: its load failed =="
                                : fmt::format("== {}, from {:.2f} s ==", visit->scene, visit->start));
            printLoading();
        });
    }
    world.AddService(std::make_unique<BulletPhysics>(world, &workers));
    SceneSystem& scenes = world.AddService(std::make_unique<SceneSystem>(world, game));
    sceneSystem = &scenes;
    DetourNavigation& navigation = world.AddService(std::make_unique<DetourNavigation>(world, &workers));
    if (trace != nullptr) world.AddService(std::make_unique<TraceWriter>(world, *trace));
    world.AddService(std::make_unique<AnimationSystem>(world));
    world.AddService(std::make_unique<SoundMixer>(world));
    if (options.driver != nullptr) options.driver->Prepare(world);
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
        world, scenes, navigation, game, RunRecorder::SceneInfo{options.scene, options.seed, options.fps},
        trace));
    if (trace != nullptr) world.AddService(std::make_unique<MinigameRecorder>(world, *trace));
    if (chain != nullptr) chain->Follow(recorder.Story());

    const auto frames = static_cast<long long>(std::max(1.0, std::round(options.seconds * options.fps)));
    const float dt = static_cast<float>(1 / options.fps);
    const auto start = std::chrono::steady_clock::now();
    std::optional<FixedFrames> loop;
    FrameDriver& driver = options.driver != nullptr ? *options.driver : loop.emplace(options, err);
    try {
        driver.Run(world, frames, dt);
    } catch (const std::bad_alloc&) {
        throw;  // the program's own failure, not the scene's
    } catch (const std::exception& e) {
        err << fmt::format("grimwalk: the run failed at {:.3f} s: {}\n", world.GetTime().now, e.what());
        return 1;
    }
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    recorder.Finish();
    loop.reset();  // its progress bar off the terminal before the summary
    printLoading();
    printer.Flush();
    if (chain != nullptr) {
        out << '\n'
            << SceneTable(SceneRows(chain->Visits(), recorder.Story(), world.GetTime().nowPrecise,
                                    world.QuitRequested()));
    }
    out.flush();  // the log before the summary, where both go to one terminal
    const double simulated = double(world.GetTime().frameCount) / options.fps;
    err << fmt::format("simulated {:g} s in {:.3f} s real ({})\n", simulated, real, Pace(simulated, real));
    err << StoryLine(recorder.Story()) << '\n';
    // Their errors are in the log already.
    const int failedMeshes = navigation.FailedBuilds(), failedLoads = scenes.FailedLoads();
    levelFailed = failedMeshes > 0 || failedLoads > 0;
    if (levelFailed) {
        err << fmt::format("grimwalk: the run failed: {}, {}\n",
                           Counted(failedMeshes, "navigation mesh not built", "navigation meshes not built"),
                           Counted(failedLoads, "scene not loaded", "scenes not loaded"));
    }
    return 0;
}

}  // namespace

int RunSim(const SimOptions& given, std::ostream& out, std::ostream& err) {
    SimOptions options = given;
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
    std::optional<GameConfig> game;
    try {
        game = GameConfig::Load(options.game);
    } catch (const LoadError& e) {
        PrintErrors(e, err);
        return 2;
    }
    if (options.scene.empty() && !game->scenes.empty()) options.scene = game->scenes.front();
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
    std::optional<std::map<int, InputTrack>> sceneTracks;
    if (!options.tracks.empty()) {
        std::error_code ignored;
        if (!std::filesystem::is_directory(options.tracks, ignored)) {
            err << fmt::format("grimwalk: --tracks '{}': not a folder\n", options.tracks);
            return 2;
        }
        try {
            sceneTracks = LoadSceneTracks(options.tracks, *game);
        } catch (const LoadError& e) {
            PrintErrors(e, err);
            return 2;
        }
    }
    const std::filesystem::path settings = options.settings;
    if (const std::string refused = RefusedOutput(options, *game, settings); !refused.empty()) {
        err << refused;
        return 2;
    }
    if (options.driver != nullptr && !FirstSceneLoads(options, *game, err)) return 2;

    // The trace goes to its file, or to a scratch file when only the map is drawn from it.
    std::string reason;
    std::unique_ptr<OutputFile> trace;
    if (!options.trace.empty()) {
        trace = OutputFile::Beside(options.trace, reason);
        if (!trace) {
            err << CannotWrite("trace file", options.trace, reason);
            return 2;
        }
    } else if (!options.map.empty()) {
        trace = OutputFile::Scratch(reason);
        if (!trace) {
            err << fmt::format("grimwalk: cannot make a scratch file for the map's trace: {}\n", reason);
            return 2;
        }
    }
    std::unique_ptr<FileOutputBuffer> logBuffer;  // outlives the world: objects may log while it closes
    std::optional<std::ostream> log;
    if (!options.log.empty()) {
        logBuffer = OpenLog(options.log, reason);
        if (!logBuffer) {
            err << CannotWrite("log file", options.log, reason);
            return 2;
        }
        log.emplace(logBuffer.get());
    }
    if (options.driver != nullptr && !options.driver->Open(err)) return 1;

    bool levelFailed = false;
    const int played = Play(options, *game, std::move(track), std::move(sceneTracks), settings,
                            trace ? &trace->Stream() : nullptr, log ? &*log : nullptr, out, err, levelFailed);
    // What the world wrote as it closed is in; a trace of a scene that never loaded replaces nothing.
    int status = levelFailed ? 1 : played;
    if (logBuffer) {
        log->flush();
        if (const int failed = logBuffer->Close(); failed != 0) {
            err << CannotWrite("log file", options.log, std::strerror(failed));
            status = std::max(status, 1);
        }
    }
    if (trace && played != 2) {
        const bool kept = options.trace.empty() ? trace->Close(reason) : trace->Commit(reason);
        if (!kept) {
            err << (options.trace.empty()
                        ? fmt::format("grimwalk: cannot write the map's trace: {}\n", reason)
                        : CannotWrite("trace file", options.trace, reason));
            return 1;
        }
    }
    if (played != 0 || options.map.empty()) return status;
    // The map, from the trace just written. One that cannot be drawn fails the run after the fact: the
    // trace is there all the same.
    const std::filesystem::path written =
        options.trace.empty() ? trace->Temporary() : std::filesystem::path(options.trace);
    if (NamesMapFolder(options.map)) {
        std::vector<RunTrace> parts;
        std::vector<std::filesystem::path> maps;
        std::vector<NamedFile> named = InputsOf(options, *game, settings);
        named.push_back({written, "the trace file"});
        if (!options.log.empty()) named.push_back({options.log, "the log file"});
        if (!ReadRunTraceParts(written, parts, reason) ||
            !DrawSceneMaps(parts, options.map, named, maps, reason)) {
            err << reason << '\n';
            return 1;
        }
        return status;
    }
    RunTrace run;
    if (!ReadRunTrace(written, run, reason) || !DrawMap(run, options.map, reason)) {
        err << reason << '\n';
        return 1;
    }
    return status;
}

}  // namespace gw
