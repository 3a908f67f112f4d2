/*
 * Plays the way from title to level to kill scene on the real SceneSystem, with scene files
 * written to a temporary folder, and checks where RetryLevel leads from there. The retry goes back
 * to the scene that was active before the current one, through the loader kept from the title;
 * without a loader the level replaces the kill scene directly. A test builds a RetryGame, brings
 * it to the kill scene, then calls Retry and runs frames. The last test covers QuitGame on a bare
 * world.
 */
#include "sceneflow/retry_level.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/files/game_config.h"
#include "engine/scenes/scene_system.h"
#include "platform/ui_group.h"
#include "platform/world.h"
#include "sceneflow/load_scene_manager.h"
#include "sceneflow/load_scene_spaghetti.h"
#include "sceneflow/quit_game.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

constexpr float kDt = 0.1f;
using Lines = std::vector<std::string>;

// A game of a title (with the loader, or without it), a level and the kill scene with its retry.
struct RetryGame {
    // The folder is declared before the world and so outlives it, and the log capture is in place
    // before the constructor body loads a scene.
    TempFolder temp;
    World world;
    LogCapture log{world.GetLog()};
    SceneSystem* scenes = nullptr;

    explicit RetryGame(bool titleHasLoader = true) {
        temp.Write("game.yaml", "name: T\nscenes: [title, level, kill]\n");
        temp.Write("scenes/title.scene.yaml",
                   titleHasLoader ? "objects:\n  - name: Loader\n    components: [{type: LoadSceneManager, "
                                    "loadingScreenFadeTime: 0.2}]\n"
                                    "    children: [{name: Screen, components: [{type: UIGroup}]}]\n"
                                  : "objects: [{name: Logo}]\n");
        temp.Write("scenes/level.scene.yaml", "objects: [{name: Crate}]\n");
        temp.Write("scenes/kill.scene.yaml",
                   "objects:\n  - name: Retry\n    components: [{type: RetryLevel}]\n");
        world.Types().Add<LoadSceneManager>();
        world.Types().Add<LoadSceneSpaghetti>();
        world.Types().Add<RetryLevel>();
        world.Types().Add<UIGroup>();
        scenes = &world.AddService(
            std::make_unique<SceneSystem>(world, GameConfig::Load(temp.Path() / "game.yaml")));
        scenes->LoadFirstScene("title");
    }
    void Frames(int frames) {
        for (int i = 0; i < frames; ++i)
            world.Frame(kDt);
    }
    // Into the level behind the loader (or straight in), then killed: the kill scene replaces it.
    void DieInTheLevel() {
        scenes->LoadScene("level");
        Frames(1);
        scenes->LoadScene("kill");
        Frames(1);
        // A failed ASSERT leaves this helper and not the test that called it, and it needs the
        // helper to return void.
        ASSERT_EQ(scenes->ActiveSceneName(), "kill");
    }
    RetryLevel& Retry() { return *world.Find("Retry")->Get<RetryLevel>(); }
};

TEST(RetryLevelTest, RetryLoadsTheLevelBeforeTheKillSceneBehindTheLoadingScreen) {
    RetryGame game;
    game.DieInTheLevel();
    const UIGroup& screen = *game.world.Find("Screen")->Get<UIGroup>();
    game.log.Clear();
    game.Retry().Retry();
    EXPECT_EQ(game.log.Lines(), Lines{"RetryLevel on 'Retry': retrying level"});
    float highest = 0;
    // Ten frames are 1 s, enough for the 0.2 s fade in, the load and the fade out.
    for (int i = 0; i < 10; ++i) {
        game.Frames(1);
        highest = std::max(highest, screen.Alpha());
    }
    EXPECT_GT(highest, 0) << "the loading screen showed";
    EXPECT_EQ(game.scenes->ActiveSceneName(), "level");
    EXPECT_EQ(game.scenes->LoadedScenes(), std::vector<int>{1});
    EXPECT_EQ(game.scenes->PreviousSceneName(), "kill");
}

TEST(RetryLevelTest, WithoutALoaderTheLevelReplacesTheKillScene) {
    RetryGame game(false);
    game.DieInTheLevel();
    game.Retry().Retry();
    game.Frames(1);
    EXPECT_EQ(game.scenes->ActiveSceneName(), "level");
}

TEST(RetryLevelTest, AKillSceneWithNoLevelBehindItStays) {
    RetryGame game;
    // LoadFirstScene starts over: the title loaded by the constructor does not count as a scene
    // before this one, so there is nothing to retry.
    game.scenes->LoadFirstScene("kill");
    game.Retry().Retry();
    game.Frames(3);
    EXPECT_EQ(
        game.log.Lines(LogLevel::Warning),
        Lines{"RetryLevel on 'Retry': no level was played before this scene, so there is none to retry"});
    EXPECT_EQ(game.scenes->ActiveSceneName(), "kill");
}

// Played alone, a scene has no loader: a name it gives that the game does not list is refused once and
// the scene stays.
TEST(RetryLevelTest, AnUnlistedSceneNamedWithoutALoaderIsOneErrorAndTheSceneStays) {
    RetryGame game(false);
    LoadSceneSpaghetti& door = game.world.CreateObject("Door").AddComponent<LoadSceneSpaghetti>();
    // Joined to the scenes folder this path would reach the level file that the constructor wrote,
    // so the refusal comes from the list of names and not from a missing file.
    door.Vantrelle("../scenes/level");
    game.Frames(3);
    EXPECT_EQ(game.log.Lines(LogLevel::Error),
              Lines{"scene '../scenes/level' is not in the game's list of scenes (title, level, kill)"});
    EXPECT_EQ(game.scenes->ActiveSceneName(), "title");
    EXPECT_NE(game.world.Find("Logo"), nullptr);
}

TEST(QuitGameTest, QuitAsksWhoeverRunsTheFramesToStop) {
    World world;
    LogCapture log(world.GetLog());
    QuitGame& quit = world.CreateObject("Quit").AddComponent<QuitGame>();
    EXPECT_FALSE(world.QuitRequested());
    // Quit raises a request on the world and logs it; no frame runs here, and stopping is left to
    // the code that runs the frames.
    quit.Quit();
    EXPECT_TRUE(world.QuitRequested());
    EXPECT_EQ(log.Lines(), Lines{"QuitGame on 'Quit': the game ends"});
}

}  // namespace
}  // namespace gw
