/*
 * Drives LoadSceneManager frame by frame and checks which scenes it asks for, when it unloads the
 * old one and how the loading screen's alpha moves meanwhile. The tests on FakeScenes complete a
 * load by calling Finish on it, so the order of LoadScene, Finish and Frames decides what the
 * loader sees. There scenes.active stands for the scene being left and has to be set before a load
 * starts. Three tests use the real SceneSystem instead, two of them with scene files in a
 * temporary folder, to check refused names, reloads and scenes that load each other.
 */
#include "sceneflow/load_scene_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/game_config.h"
#include "engine/scenes/scene_system.h"
#include "platform/world.h"
#include "sceneflow/fake_scenes.h"
#include "sceneflow/load_scene_spaghetti.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

constexpr float kDt = 0.1f;  // real seconds a frame: the default fade of 2 s takes 20 frames
using LoadMode = LoadSceneManager::LoadMode;

// Opens the loader's state to the tests.
class Loader : public LoadSceneManager {
  public:
    static void Describe(TypeBuilder<Loader>& t) { t.Inherit<LoadSceneManager>(); }
    using LoadSceneManager::currentLoadingScreenFade;
    using LoadSceneManager::loadingOperation;
    using LoadSceneManager::loadingScreenGroup;
    using LoadSceneManager::previousScene;
};

// The world comes first because the log capture and the scene service are built from it, and
// members are initialised in the order they are declared. The world owns the fake, so the
// reference holds as long as the Rig.
struct Rig {
    World world;
    LogCapture log{world.GetLog()};
    FakeScenes& scenes = world.AddService(std::make_unique<FakeScenes>());

    Loader& MakeLoader(const std::string& name = "Loader", bool withScreen = true, float fadeTime = 2) {
        World::CreationBatch batch(world);
        SceneObject& object = world.CreateObject(name);
        if (withScreen) world.CreateObject("Loading Screen", &object.GetTransform()).AddComponent<UIGroup>();
        Loader& loader = object.AddComponent<Loader>();
        loader.loadingScreenFadeTime = fadeTime;
        return loader;
    }
    void Frames(int frames) {
        for (int i = 0; i < frames; ++i)
            world.Frame(kDt);
    }
};

// The loading screen's group is dereferenced before the constructor body runs its frame, so the
// loader has to find it while being created. A test then starts one frame in, with a clear screen.
struct LoadSceneManagerTest : ::testing::Test, Rig {
    Loader& loader = MakeLoader();
    UIGroup& screen = *loader.loadingScreenGroup;
    LoadSceneManagerTest() { Frames(1); }
};

TEST_F(LoadSceneManagerTest, CreationMakesTheInstanceSnapsTheScreenTransparentAndKeepsTheLoader) {
    EXPECT_EQ(LoadSceneManager::Instance(world).Get(), &loader);
    EXPECT_EQ(screen.Alpha(), 0);
    ASSERT_EQ(scenes.kept.size(), 1u);
    EXPECT_EQ(scenes.kept[0].Get(), &loader.GetObject());
    EXPECT_TRUE(screen.blocksInput);  // only the alpha is the loader's
    EXPECT_TRUE(log.Lines().empty());
}

TEST(LoadSceneManagerScreenTest, ALoadingScreenLeftSwitchedOffIsStillFound) {
    Rig rig;
    SceneObject& object = rig.world.CreateObject("Loader");
    SceneObject& screen = rig.world.CreateObject("Loading Screen", &object.GetTransform());
    UIGroup& group = screen.AddComponent<UIGroup>();
    screen.SetActive(false);
    Loader& loader = object.AddComponent<Loader>();
    EXPECT_EQ(loader.loadingScreenGroup.Get(), &group);
    EXPECT_FLOAT_EQ(loader.loadingScreenFadeTime, 2);  // the default
}

// Every return to the scene that holds the loader brings a duplicate: kept across loads, each one
// would stay for good.
TEST_F(LoadSceneManagerTest, ADuplicateGoesWithItsObjectAndLoadingScreenAndIsNotKept) {
    // One duplicate brings its own screen and the other has none, so the test covers both the
    // removal of a child object and the path where a missing screen could be reported.
    MakeLoader("Loader2");
    MakeLoader("Loader3", false);
    Frames(1);
    int objects = 0;
    world.VisitObjects([&](SceneObject&) { ++objects; });
    EXPECT_EQ(objects, 2);  // the first loader and its screen
    EXPECT_EQ(scenes.kept.size(), 1u);
    EXPECT_TRUE(log.Lines().empty());  // not the loader: no complaint about its screen either
    EXPECT_EQ(LoadSceneManager::Instance(world).Get(), &loader);
    EXPECT_EQ(screen.Alpha(), 0);
}

TEST_F(LoadSceneManagerTest, AFadeTimeOfZeroShowsTheStartAlphaThenTheEndAlphaOnTheNextFrame) {
    // A zero time leaves no span to move through: the call itself leaves the start alpha 0 and the
    // next frame sets 1. The load is left unfinished, so no fade-out follows to hide that value.
    loader.loadingScreenFadeTime = 0;
    loader.LoadScene("yard");
    EXPECT_EQ(screen.Alpha(), 0);
    Frames(1);
    EXPECT_EQ(screen.Alpha(), 1);
}

TEST_F(LoadSceneManagerTest, SingleRecordsThePreviousSceneAndOnlyReplaces) {
    scenes.active = 3;
    loader.LoadScene("yard", LoadMode::Single);
    Frames(30);
    EXPECT_EQ(loader.previousScene, 3);
    EXPECT_EQ(scenes.replaced, std::vector<std::string>{"yard"});
    EXPECT_TRUE(scenes.added.empty());
    EXPECT_TRUE(scenes.unloaded.empty());
    EXPECT_EQ(screen.Alpha(), 0);
    EXPECT_FALSE(loader.currentLoadingScreenFade);
}

TEST_F(LoadSceneManagerTest, AnUnknownModeOnlyRecordsThePreviousScene) {
    scenes.active = 2;
    loader.LoadScene("yard", LoadMode(7));
    Frames(5);
    EXPECT_EQ(loader.previousScene, 2);
    EXPECT_TRUE(scenes.replaced.empty() && scenes.added.empty() && scenes.unloaded.empty());
    EXPECT_FALSE(loader.currentLoadingScreenFade);
}

TEST_F(LoadSceneManagerTest, WithoutLoadScreenTheScreenStaysClearAndStillFadesOutWhenTheLoadCompletes) {
    loader.LoadScene("yard", LoadMode::AdditiveWithoutLoadScreen);
    Frames(5);
    EXPECT_EQ(screen.Alpha(), 0);
    EXPECT_FALSE(loader.currentLoadingScreenFade);
    EXPECT_EQ(scenes.added, std::vector<std::string>{"yard"});
    scenes.loads[0]->Finish();
    Frames(1);
    EXPECT_EQ(scenes.unloaded, std::vector<int>{1});
    EXPECT_TRUE(loader.IsRunning(loader.currentLoadingScreenFade));
    // The fade-out takes its full time even from alpha 0 to 0. It began in the frame above, so ten
    // more frames bring it to about 1 s of 2 s, still running, and eleven more bring it past the
    // end.
    Frames(10);
    EXPECT_EQ(screen.Alpha(), 0);
    EXPECT_TRUE(loader.IsRunning(loader.currentLoadingScreenFade));
    Frames(11);
    EXPECT_FALSE(loader.IsRunning(loader.currentLoadingScreenFade));
}

TEST(LoadSceneManagerFadeTest, AFastLoadIsNeverFullyOpaqueAndASlowOneStaysOpaqueUntilItIsDone) {
    struct Case {
        int framesToLoad;
        bool opaque;
    };
    // With a fade of 20 frames, a load of 5 frames stops the rise near 0.25 and one of 15 near
    // 0.75, while one of 30 lets the screen reach 1 and wait there.
    for (const Case c : {Case{5, false}, Case{15, false}, Case{30, true}}) {
        Rig rig;
        Loader& loader = rig.MakeLoader();
        UIGroup& screen = *loader.loadingScreenGroup;
        rig.Frames(1);
        loader.LoadScene("yard");
        float highest = 0;
        for (int i = 0; i < c.framesToLoad; ++i) {
            rig.Frames(1);
            highest = std::max(highest, screen.Alpha());
            if (i >= 20) {
                EXPECT_EQ(screen.Alpha(), 1) << "frame " << i;  // the fade is over, the load is not
            }
        }
        EXPECT_EQ(highest == 1, c.opaque) << c.framesToLoad;
        EXPECT_TRUE(rig.scenes.unloaded.empty());
        rig.scenes.loads[0]->Finish();
        const float before = screen.Alpha();
        rig.Frames(
            1);  // the unload routine sees the load done: the fade-out starts from where the fade-in is
        EXPECT_EQ(rig.scenes.unloaded, std::vector<int>{1});
        const float reached = screen.Alpha();
        EXPECT_GE(reached, before);
        rig.Frames(10);
        // Halfway through the fade-out half the starting alpha is left: from 1 it is 0.5, from 0.3
        // it is 0.15. The tolerance is a little over one frame's step from full alpha, 0.1 / 2 =
        // 0.05.
        EXPECT_NEAR(screen.Alpha(), reached / 2, 0.06f)
            << c.framesToLoad;  // the whole fade time, from any alpha
        rig.Frames(11);
        EXPECT_EQ(screen.Alpha(), 0);
    }
}

TEST_F(LoadSceneManagerTest, TheFadeRunsOnRealTimeWhileTheTimeScaleIsZero) {
    world.SetTimeScale(0);
    loader.LoadScene("yard");
    // Ten frames of 0.1 s are half of the 2 s fade, hence 0.5 give or take one step. A fade on
    // scaled time would still be at 0.
    Frames(10);
    EXPECT_NEAR(screen.Alpha(), 0.5f, 0.06f);
}

// Started at once, a second load would record the scene still coming in as nothing to unload.
TEST_F(LoadSceneManagerTest, ARequestDuringALoadWaitsForItAndOnlyTheLatestOneIsKept) {
    loader.LoadScene("yard");
    Frames(5);
    const float alpha = screen.Alpha();
    loader.LoadScene("cellar", LoadMode::AdditiveWithoutLoadScreen);
    loader.LoadScene("attic");
    // 'cellar' waits without a warning because nothing else was waiting. The warning comes when
    // 'attic' takes its place, and 'cellar' is never sent to the scene system.
    EXPECT_EQ(
        log.Lines(LogLevel::Warning),
        std::vector<std::string>{"LoadSceneManager: the waiting load of 'cellar' gives way to 'attic'"});
    EXPECT_EQ(scenes.added, std::vector<std::string>{"yard"});
    EXPECT_EQ(loader.previousScene, 1);
    Frames(1);
    EXPECT_GT(screen.Alpha(), alpha);  // the first fade-in goes on
    // The previous scene is read when the waiting load starts, not when it was requested. The
    // active handle therefore has to change before the frame that completes 'yard': 'attic' then
    // records 2, and 2 is what gets unloaded when 'attic' is done.
    scenes.active = 2;                 // the yard
    scenes.loads[0]->Finish();
    Frames(1);
    EXPECT_EQ(scenes.unloaded, std::vector<int>{1});
    EXPECT_EQ(scenes.added, (std::vector<std::string>{"yard", "attic"}));
    EXPECT_EQ(loader.previousScene, 2);
    scenes.active = 3;
    scenes.loads[1]->Finish();
    Frames(1);
    EXPECT_EQ(scenes.unloaded, (std::vector<int>{1, 2}));
    EXPECT_EQ(scenes.added.size(), 2u);
}

TEST(LoadSceneManagerSafetyTest, WithoutAUIGroupItStillLoadsAndKeepsItself) {
    Rig rig;
    Loader& loader = rig.MakeLoader("Loader", false);
    rig.Frames(1);
    loader.LoadScene("yard");
    rig.scenes.loads[0]->Finish();
    rig.Frames(2);
    EXPECT_EQ(rig.scenes.added, std::vector<std::string>{"yard"});
    EXPECT_EQ(rig.scenes.unloaded, std::vector<int>{1});
    ASSERT_EQ(rig.scenes.kept.size(), 1u);
    EXPECT_EQ(rig.log.Lines().size(), 1u);  // the creation error, nothing more
}

TEST(LoadSceneManagerSafetyTest, ASceneTheGameDoesNotListIsRefusedAndTheScreenFadesOutAgain) {
    World world;
    LogCapture log(world.GetLog());
    GameConfig game;
    game.scenes = {"title", "yard"};
    world.AddService(std::make_unique<SceneSystem>(world, game));
    SceneObject& object = world.CreateObject("Loader");
    UIGroup* screen = nullptr;
    {
        World::CreationBatch batch(world);
        screen = &world.CreateObject("Loading Screen", &object.GetTransform()).AddComponent<UIGroup>();
        object.AddComponent<Loader>();
    }
    world.Frame(kDt);
    object.Get<Loader>()->LoadScene("nowhere");
    EXPECT_EQ(log.Lines(LogLevel::Error),
              std::vector<std::string>{"scene 'nowhere' is not in the game's list of scenes (title, yard)"});
    float highest = 0;
    for (int i = 0; i < 40; ++i) {
        world.Frame(kDt);
        highest = std::max(highest, screen->Alpha());
    }
    // The fade-in adds 0.05 a frame, so staying under 0.1 means it got less than two full steps
    // before the refused load turned it round. Forty frames are 4 s, enough for the 2 s fade-out
    // to finish.
    EXPECT_LT(highest, 0.1f);
    EXPECT_EQ(screen->Alpha(), 0);
    EXPECT_EQ(log.Lines().size(), 1u);  // nothing unloaded, so no complaint about it
}

// A retry button: the level the player is in is loaded again through the loader.
TEST(LoadSceneManagerReloadTest, ReloadingTheActiveSceneGivesAFreshCopyInPlaceOfTheOldOne) {
    // Declared before the world so that it is destroyed after it: the scene files stay in place
    // for as long as the scene system could read them.
    TempFolder temp;
    temp.Write("game.yaml", "name: T\nscenes: [title, level]\n");
    temp.Write(
        "scenes/title.scene.yaml",
        "objects:\n  - name: Loader\n    components: [{type: LoadSceneManager, loadingScreenFadeTime: 0.5}]\n"
        "    children: [{name: Screen, components: [{type: UIGroup}]}]\n");
    temp.Write("scenes/level.scene.yaml", "objects:\n  - name: Crate\n");
    World world;
    world.Types().Add<LoadSceneManager>();
    world.Types().Add<UIGroup>();
    auto& scenes =
        world.AddService(std::make_unique<SceneSystem>(world, GameConfig::Load(temp.Path() / "game.yaml")));
    scenes.LoadFirstScene("title");
    LoadSceneManager& loader = *LoadSceneManager::Instance(world);
    const UIGroup& screen = *world.Find("Screen")->Get<UIGroup>();
    auto settle = [&] {
        for (int i = 0; i < 20; ++i)
            world.Frame(kDt);
    };
    auto crates = [&] {
        std::vector<SceneObject*> found;
        world.VisitObjects([&](SceneObject& o) {
            if (o.Name() == "Crate") found.push_back(&o);
        });
        return found;
    };

    loader.LoadScene("level");
    settle();
    ASSERT_EQ(scenes.ActiveSceneName(), "level");
    ASSERT_EQ(crates().size(), 1u);
    crates()[0]->GetTransform().SetPosition({5, 0, 0});  // the player has changed the level

    // Both copies have the same name and the same place in the scene list, so the name cannot tell
    // which one is left. The crate can: the old one was moved to x = 5, while a newly loaded one
    // is back at 0.
    loader.LoadScene("level");
    settle();
    EXPECT_EQ(scenes.ActiveSceneName(), "level");
    EXPECT_EQ(scenes.LoadedScenes(), std::vector<int>{1});
    ASSERT_EQ(crates().size(), 1u);
    EXPECT_EQ(crates()[0]->GetTransform().Position(), Vec3(0));  // a fresh copy
    EXPECT_EQ(LoadSceneManager::Instance(world).Get(), &loader);
    EXPECT_EQ(screen.Alpha(), 0);
}

// A scene that sends the game on through the loader as soon as it is there.
class LoadOnFirstFrame : public Component {
  public:
    static void Describe(TypeBuilder<LoadOnFirstFrame>& t) { t.Field("next", &LoadOnFirstFrame::next); }
    std::string next;
    // Needs a loader in the world, which the title scene brings. The call can come while the
    // loader is still busy bringing this scene in, in which case the request waits its turn.
    void OnFirstFrame() override { LoadSceneManager::Instance(GetWorld())->LoadScene(next); }
};

TEST(LoadSceneManagerPingPongTest, ScenesThatLoadEachOtherAtOnceTakeTurnsAndNeverPileUp) {
    TempFolder temp;
    temp.Write("game.yaml", "name: T\nscenes: [title, ping, pong]\n");
    temp.Write(
        "scenes/title.scene.yaml",
        "objects:\n  - name: Loader\n    components: [{type: LoadSceneManager, loadingScreenFadeTime: 0.5}]\n"
        "    children: [{name: Screen, components: [{type: UIGroup}]}]\n");
    temp.Write("scenes/ping.scene.yaml",
               "objects:\n  - {name: Ping, components: [{type: LoadOnFirstFrame, next: pong}]}\n");
    temp.Write("scenes/pong.scene.yaml",
               "objects:\n  - {name: Pong, components: [{type: LoadOnFirstFrame, next: ping}]}\n");
    World world;
    world.Types().Add<LoadSceneManager>();
    world.Types().Add<UIGroup>();
    world.Types().Add<LoadOnFirstFrame>();
    auto& scenes =
        world.AddService(std::make_unique<SceneSystem>(world, GameConfig::Load(temp.Path() / "game.yaml")));
    scenes.LoadFirstScene("title");
    LoadSceneManager::Instance(world)->LoadScene("ping");
    std::vector<std::string> visited;
    for (int frame = 0; frame < 300; ++frame) {
        world.Frame(kDt);
        // Two scenes are the limit: the one coming in and the one still to be unloaded.
        ASSERT_LE(scenes.LoadedScenes().size(), 2u) << "frame " << frame;
        if (visited.empty() || visited.back() != scenes.ActiveSceneName())
            visited.push_back(scenes.ActiveSceneName());
    }
    ASSERT_GE(visited.size(), 6u) << ::testing::PrintToString(visited);  // the game goes on between the two
    // With title, ping, pong, ping the first comparison is entry 3 with entry 1, ping with ping.
    // Starting at 2 would compare pong with the title.
    for (std::size_t i = 3; i < visited.size(); ++i)  // after the title: ping, pong, ping, ...
        EXPECT_EQ(visited[i], visited[i - 2]);
    int objects = 0;
    world.VisitObjects([&](SceneObject&) { ++objects; });
    EXPECT_LE(objects, 4);  // the loader, its screen, and at most both scenes' one object
}

TEST_F(LoadSceneManagerTest, VantrellePassesTheNameOnWithTheLoadingScreen) {
    SceneObject& button = world.CreateObject("Start");
    LoadSceneSpaghetti& spaghetti = button.AddComponent<LoadSceneSpaghetti>();
    spaghetti.Vantrelle("yard");
    // The first load has to be finished and noticed, or the second request would wait and not
    // reach the scene system yet. The empty name is then passed on as it is, like any other.
    scenes.loads[0]->Finish();
    Frames(1);
    spaghetti.Vantrelle("");
    EXPECT_EQ(scenes.added, (std::vector<std::string>{"yard", ""}));
    EXPECT_TRUE(loader.IsRunning(loader.currentLoadingScreenFade));
}

TEST(LoadSceneSpaghettiTest, WithoutALoaderTheLevelReplacesTheScenesAfterOneWarning) {
    Rig rig;
    LoadSceneSpaghetti& spaghetti = rig.world.CreateObject("Start").AddComponent<LoadSceneSpaghetti>();
    // No loader means no operation to wait for: the call goes straight to LoadScene, so the name
    // is in replaced without a frame having run.
    spaghetti.Vantrelle("yard");
    EXPECT_EQ(
        rig.log.Lines(LogLevel::Warning),
        std::vector<std::string>{"LoadSceneSpaghetti on 'Start': there is no LoadSceneManager, so 'yard' "
                                 "replaces the scenes without a loading screen"});
    EXPECT_TRUE(rig.scenes.added.empty());
    EXPECT_EQ(rig.scenes.replaced, std::vector<std::string>{"yard"});
}

}  // namespace
}  // namespace gw
