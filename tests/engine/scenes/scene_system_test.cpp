/*
 * Drives a SceneSystem inside a real World through loads, additive loads and unloads, and checks
 * what is left after each. The fixture writes a three-scene game into a temporary folder,
 * registers the component types its scene files name and then adds the system as a service. A test
 * asks for a change, runs frames until it has happened, and reads the result from the log lines,
 * the objects that can be found and the system's own queries. Requests made between frames take
 * effect while frames run, so the number of Frame() calls is part of what is checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/files/load_error.h"
#include "engine/scenes/scene_system.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

// Says its hooks in the world's log.
struct Voice : Component {
    void OnCreate() override { GetWorld().GetLog().Info(Name() + ":Create"); }
    void OnFirstFrame() override { GetWorld().GetLog().Info(Name() + ":FirstFrame"); }
    void OnDestroyed() override { GetWorld().GetLog().Info(Name() + ":Destroyed"); }
};

// Makes a root object in its creation step, a copy of it in a routine and another through a delayed call.
struct Maker : Component {
    static void Describe(TypeBuilder<Maker>& t) { t.Op("MakeLater", &Maker::MakeLater); }
    void OnCreate() override {
        // Held as a Ref and not as a pointer, because the routine looks at it a frame later, when
        // the object may be gone.
        made = Ref<SceneObject>(&GetWorld().CreateObject(Name() + "-made"));
        StartRoutine(CopyNextFrame());
        // The operation is found by the name given in Describe. The delay is shorter than the
        // fixture's 0.1 second frame, so one more frame is enough for it to run.
        Invoke("MakeLater", 0.05f);
    }
    Routine CopyNextFrame() {
        co_await Wait::NextFrame();
        if (SceneObject* original = made.Get()) GetWorld().Instantiate(*original).SetName(Name() + "-copy");
    }
    void MakeLater() { GetWorld().CreateObject(Name() + "-later"); }
    Ref<SceneObject> made;
};

struct SceneSystemTest : ::testing::Test {
    // Members are built in this order and destroyed in reverse: folder reads temp, and log needs
    // the world's log, so neither may move above what it uses.
    TempFolder temp;
    std::filesystem::path folder = temp.Path();
    World world;
    // The world owns the system once AddService has taken it; this pointer only borrows it.
    SceneSystem* scenes = nullptr;
    LogCapture log{world.GetLog()};

    SceneSystemTest() {
        std::filesystem::create_directories(folder / "scenes");
        // The place in this list is the scene's build index: menu is 0, yard is 1, broken is 2.
        // The file must be there before GameConfig::Load below reads it.
        Write("game.yaml", "name: T\nscenes: [menu, yard, broken]\n");
        Write("scenes/menu.scene.yaml", "objects:\n  - name: menuRoot\n    components: [{type: Voice}]\n");
        Write("scenes/yard.scene.yaml", "objects:\n  - name: yardRoot\n    components: [{type: Voice}]\n");
        // No component type called Nope is registered, so the file can be read but its scene
        // cannot be built.
        Write("scenes/broken.scene.yaml", "objects:\n  - name: x\n    components: [{type: Nope}]\n");
        world.Types().Add<Voice>();
        world.Types().Add<Maker>();
        scenes =
            &world.AddService(std::make_unique<SceneSystem>(world, GameConfig::Load(folder / "game.yaml")));
    }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk when
    // the call returns. Writing the same name again replaces the file.
    void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
    // Find can only tell whether a name is there; counting shows duplicates as well.
    int Count(const std::string& name) const {
        int count = 0;
        world.VisitObjects([&](SceneObject& o) { count += o.Name() == name ? 1 : 0; });
        return count;
    }
    // Clearing first means the result holds this frame's lines alone, so a test can compare it
    // with an exact list.
    std::vector<std::string> Frame() {
        log.Clear();
        world.Frame(0.1f);
        return log.Lines();
    }
};

using Lines = std::vector<std::string>;

TEST_F(SceneSystemTest, ReplacingLoadSwapsScenesAtTheEndOfTheFrameAndKeepsWhatIsKept) {
    scenes->LoadFirstScene("menu");
    SceneObject& keeper = world.CreateObject("keeper");
    keeper.AddComponent<Voice>();
    scenes->KeepAcrossLoads(keeper);
    // Uses up the FirstFrame lines of menuRoot and keeper, so that they do not turn up in the
    // lists compared below.
    Frame();
    EXPECT_TRUE(scenes->LoadScene("yard"));
    EXPECT_NE(world.Find("menuRoot"), nullptr);  // until the frame ends
    // The old scene is destroyed before the new one is created, and the change of active scene is
    // told last. The missing keeper:Destroyed line shows that the kept object was passed over.
    EXPECT_EQ(Frame(),
              (Lines{"menuRoot:Destroyed", "yardRoot:Create", "Scenes: yard is now the active scene"}));
    // The swap came at the end of the previous frame, so the first frame of the new objects is
    // this one.
    EXPECT_EQ(Frame(), (Lines{"yardRoot:FirstFrame"}));
    EXPECT_EQ(world.Find("menuRoot"), nullptr);
    EXPECT_NE(world.Find("keeper"), nullptr);
    EXPECT_EQ(scenes->ActiveSceneName(), "yard");
    EXPECT_EQ(scenes->ActiveSceneBuildIndex(), 1);
}

TEST_F(SceneSystemTest, AdditiveLoadProgressesOverFramesThenUnloadByHandle) {
    scenes->LoadFirstScene("menu");
    auto load = scenes->LoadSceneAsync("yard");
    // Starts with the value before any frame ran. The list expected below, 0, 0.5, 1, therefore
    // also fixes the length of the load at two frames.
    std::vector<float> progress{load->Progress()};
    while (!load->IsDone()) {
        Frame();
        progress.push_back(load->Progress());
    }
    EXPECT_EQ(progress, (std::vector<float>{0, 0.5f, 1}));
    EXPECT_NE(world.Find("menuRoot"), nullptr);
    EXPECT_NE(world.Find("yardRoot"), nullptr);
    EXPECT_EQ(scenes->ActiveSceneName(), "menu");  // an added scene does not become the active one

    auto unload = scenes->UnloadSceneAsync(scenes->ActiveSceneHandle());
    // The unload takes two frames as well: in this one menuRoot is still there and the added scene
    // simply starts, in the next the menu goes and yard takes over as the active scene.
    EXPECT_EQ(Frame(), Lines{"yardRoot:FirstFrame"});
    EXPECT_NE(world.Find("menuRoot"), nullptr);
    EXPECT_EQ(Frame(), (Lines{"menuRoot:Destroyed", "Scenes: yard is now the active scene"}));
    EXPECT_TRUE(unload->IsDone());
    EXPECT_EQ(scenes->LoadedScenes(), std::vector<int>{1});
    EXPECT_EQ(scenes->ActiveSceneName(), "yard");
}

TEST_F(SceneSystemTest, NamesNotInTheListAndBrokenFilesChangeNothing) {
    scenes->LoadFirstScene("menu");
    // The name is compared with the list and not treated as a path, so even one that would lead to
    // the menu's file is refused.
    EXPECT_FALSE(scenes->LoadScene("../scenes/menu"));
    EXPECT_EQ(log.Lines(LogLevel::Error),
              Lines{"scene '../scenes/menu' is not in the game's list of scenes (menu, yard, broken)"});
    // This name is in the list, so the request is accepted and the failure shows only on the
    // operation, which ends both done and failed.
    auto op = scenes->LoadSceneAsync("broken");
    Frame();
    Frame();
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    EXPECT_EQ(world.Find("x"), nullptr);
    EXPECT_NE(world.Find("menuRoot"), nullptr);
    EXPECT_TRUE(scenes->UnloadSceneAsync(op->LoadedScene())->Failed());  // a failed load has no scene
    // The first load reports an unknown name by throwing, where LoadScene returns false.
    EXPECT_THROW(scenes->LoadFirstScene("nowhere"), LoadError);
}

TEST_F(SceneSystemTest, WhatAComponentMakesGoesWithItsSceneAndWhatNoneMakesWithTheActiveOne) {
    // Replaces the fixture's yard before anything has loaded it. Each test gets a fresh fixture,
    // so the others still see the Voice version.
    Write("scenes/yard.scene.yaml", "objects:\n  - name: yardRoot\n    components: [{type: Maker}]\n");
    scenes->LoadFirstScene("menu");
    auto load = scenes->LoadSceneAsync("yard");
    while (!load->IsDone())
        Frame();
    Frame();  // the routine's copy and the delayed call
    // Made by the test itself and not from within a component, so it belongs to the active scene,
    // the menu, and must vanish with it below.
    world.CreateObject("loose");
    const std::vector<std::string> made{"yardRoot-made", "yardRoot-copy", "yardRoot-later"};
    for (const std::string& name : made)
        ASSERT_EQ(Count(name), 1) << name;

    scenes->UnloadSceneAsync(scenes->ActiveSceneHandle());  // the menu, at index 0
    Frame();
    Frame();
    EXPECT_EQ(Count("loose"), 0);
    for (const std::string& name : made)
        EXPECT_EQ(Count(name), 1) << name;

    scenes->UnloadSceneAsync(load->LoadedScene());
    Frame();
    Frame();
    for (const std::string& name : made)
        EXPECT_EQ(Count(name), 0) << name;
}

TEST_F(SceneSystemTest, ASceneLoadedTwiceIsTwoCopiesThatUnloadOneByOne) {
    scenes->LoadFirstScene("yard");
    // Both copies share build index 1, so only the handle can tell them apart.
    const int first = scenes->ActiveSceneHandle();
    auto again = scenes->LoadSceneAsync("yard");
    Frame();
    Frame();
    ASSERT_TRUE(again->IsDone());
    EXPECT_EQ(scenes->LoadedScenes(), (std::vector<int>{1, 1}));
    EXPECT_EQ(Count("yardRoot"), 2);
    EXPECT_NE(again->LoadedScene(), first);
    EXPECT_EQ(scenes->ActiveSceneHandle(), first);

    scenes->UnloadSceneAsync(first);
    scenes->UnloadSceneAsync(first);  // asked twice: the second finds it gone
    Frame();
    // One Destroyed line, not two: the repeated request did not reach the other copy.
    EXPECT_EQ(Frame(), (Lines{"yardRoot:Destroyed", "Scenes: yard is now the active scene"}));
    EXPECT_EQ(Count("yardRoot"), 1);
    EXPECT_EQ(world.Find("yardRoot")->SceneHandle(), again->LoadedScene());
    EXPECT_EQ(scenes->ActiveSceneHandle(), again->LoadedScene());
    EXPECT_EQ(scenes->ActiveSceneName(), "yard");
    EXPECT_EQ(scenes->LoadedScenes(), std::vector<int>{1});
}

// The kill scene's retry reads which level came before it; a refused or failed load changes nothing.
TEST_F(SceneSystemTest, TheSceneActiveBeforeIsKeptThroughReplacingAndAdditiveChanges) {
    scenes->LoadFirstScene("menu");
    EXPECT_EQ(scenes->PreviousSceneName(), "");
    scenes->LoadScene("yard");
    Frame();
    EXPECT_EQ(scenes->PreviousSceneName(), "menu");

    auto load = scenes->LoadSceneAsync("menu");
    while (!load->IsDone())
        Frame();
    EXPECT_EQ(scenes->PreviousSceneName(), "menu") << "an added scene is not the active one yet";
    scenes->UnloadSceneAsync(scenes->ActiveSceneHandle());
    Frame();
    Frame();
    EXPECT_EQ(scenes->ActiveSceneName(), "menu");
    EXPECT_EQ(scenes->PreviousSceneName(), "yard");

    // The first name is refused outright. The second is in the list, so its replacing load does
    // run and fails: no scene is active afterwards, and the previous name moves from yard to menu,
    // the last scene that was active.
    scenes->LoadScene("nowhere");
    scenes->LoadScene("broken");
    Frame();
    EXPECT_EQ(scenes->ActiveSceneHandle(), 0);  // the broken file left no scene
    EXPECT_EQ(scenes->PreviousSceneName(), "menu");
}

// A level draws the same numbers however it was reached: each load starts the seed's sequence again.
TEST_F(SceneSystemTest, EachLoadStartsTheRandomSequenceFromTheSeed) {
    world.GetRandom().Seed(42);
    scenes->LoadFirstScene("menu");
    const int first = world.GetRandom().Range(0, 1000000);
    // Moves the generator on, so that the equal number after the load can only come from a
    // restarted sequence. The wide range makes a chance match unlikely.
    for (int i = 0; i < 5; ++i)
        world.GetRandom().Value();
    scenes->LoadScene("yard");
    Frame();
    EXPECT_EQ(world.GetRandom().Range(0, 1000000), first);
    world.GetRandom().Value();
    // An added scene restarts the sequence too, although it does not become the active one.
    auto load = scenes->LoadSceneAsync("menu");
    while (!load->IsDone())
        Frame();
    EXPECT_EQ(world.GetRandom().Range(0, 1000000), first);
}

TEST_F(SceneSystemTest, TheViewTakesTheAmbientColourOfTheActiveScene) {
    // The file gives three numbers; the alpha of 1 is filled in by the reader.
    const Color dusk{0.1f, 0.1f, 0.3f, 1};
    Write("scenes/menu.scene.yaml", "lighting: {ambient: [0.1, 0.1, 0.3]}\nobjects: [{name: menuRoot}]\n");
    scenes->LoadFirstScene("menu");
    EXPECT_EQ(world.GetLighting().AmbientColor(), dusk);

    // An added scene leaves the view's light alone, also what game code has set since.
    world.GetLighting().SetAmbientColor(Color::Red());
    auto load = scenes->LoadSceneAsync("yard");
    while (!load->IsDone())
        Frame();
    EXPECT_EQ(world.GetLighting().AmbientColor(), Color::Red());

    // The active scene unloaded: the added one without a lighting section becomes active, with the default.
    scenes->UnloadSceneAsync(scenes->ActiveSceneHandle());
    Frame();
    Frame();
    EXPECT_EQ(scenes->ActiveSceneName(), "yard");
    EXPECT_EQ(world.GetLighting().AmbientColor(), Lighting::kDefaultAmbient);

    // A replacing load sets the light from its file again, here over the default left by yard.
    scenes->LoadScene("menu");
    Frame();
    EXPECT_EQ(world.GetLighting().AmbientColor(), dusk);
}

}  // namespace
}  // namespace gw
