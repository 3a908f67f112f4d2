#include "app/run_world.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "app/loads_whole.h"
#include "app/minigame_recorder.h"
#include "app/run_recorder.h"
#include "app/run_summary.h"
#include "app/scene_summary.h"
#include "app/scene_track_chain.h"
#include "engine/animation/animation_system.h"
#include "engine/audio/sound_mixer.h"
#include "engine/files/load_error.h"
#include "engine/navigation/detour_navigation.h"
#include "engine/physics/bullet_physics.h"
#include "engine/scenes/scene_system.h"
#include "engine/trace/trace_writer.h"
#include "navigation/ai_navigation.h"
#include "platform/ad_bridge.h"
#include "platform/stored_settings.h"
#include "report/log_printer.h"
#include "report/printer_clock.h"

namespace gw {

namespace {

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

}  // namespace

int PlayWorld(const RunOptions& options, const GameConfig& game, RunInputs inputs, FrameDriver& driver,
              std::ostream* trace, std::ostream* log, std::ostream& out, std::ostream& err,
              bool& levelFailed) {
    const bool chained = inputs.sceneTracks.has_value();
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
    auto& settings = world.AddService(
        options.settings.empty() ? std::make_unique<StoredSettings>(world.GetLog())
                                 : std::make_unique<StoredSettings>(options.settings, world.GetLog()));
    settings.Load();
    world.AddService(std::make_unique<AdBridge>(world.GetLog()));
    if (options.foldRepeats) world.AddService(std::make_unique<PrinterClock>(world, printer));
    if (inputs.track) world.AddService(std::make_unique<InputTrackPlayer>(world, std::move(*inputs.track)));
    if (chained) {
        chain = &world.AddService(std::make_unique<SceneTrackChain>(world, std::move(*inputs.sceneTracks)));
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
    driver.Prepare(world);
    if (!LoadsWhole("grimwalk: " + options.scene, err, [&] {
            scenes.LoadFirstScene(options.scene);
            return true;
        }))
        return 2;
    RunRecorder& recorder = world.AddService(std::make_unique<RunRecorder>(
        world, scenes, navigation, game, RunRecorder::SceneInfo{options.scene, options.seed, options.fps},
        trace));
    if (trace != nullptr) world.AddService(std::make_unique<MinigameRecorder>(world, *trace));
    if (chain != nullptr) chain->Follow(recorder.Story());

    const auto frames = static_cast<long long>(std::max(1.0, std::round(options.seconds * options.fps)));
    const float dt = static_cast<float>(1 / options.fps);
    const auto start = std::chrono::steady_clock::now();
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
    const std::string failure = LevelFailure(navigation.FailedBuilds(), scenes.FailedLoads());
    levelFailed = !failure.empty();
    if (levelFailed) err << failure << '\n';
    return 0;
}

}  // namespace gw
