#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/map_command.h"
#include "app/sim_command.h"
#include "platform/scenes.h"
#include "platform/world.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

// Tells each press of E with the game time, and the time its scene loaded when it first runs.
class KeyTeller : public Component {
  public:
    void OnFrame() override {
        if (GetWorld().GetInput().GetKeyDown(Key::E))
            GetWorld().GetLog().Info(fmt::format("E at {:.2f}", GetWorld().GetTime().now));
    }
};

// Loads `scene` in place of its own once it has run for `after` seconds.
class LoadsLater : public Component {
  public:
    std::string scene;
    float after = 0;
    // These names are the keys that the scene text written by the fixture's Scene sets.
    static void Describe(TypeBuilder<LoadsLater>& t) {
        t.Field("scene", &LoadsLater::scene);
        t.Field("after", &LoadsLater::after);
    }
    // The wait counts from the first frame, not from the load: y, loaded at 0.55 s, first runs at
    // 0.60 s and asks for x at 1.10 s.
    void OnFirstFrame() override { start_ = GetWorld().GetTime().now; }
    void OnFrame() override {
        // `asked_` keeps the request to one, however many frames the component still gets after
        // it.
        if (asked_ || GetWorld().GetTime().now - start_ < after) return;
        asked_ = true;
        GetWorld().GetService<Scenes>()->LoadScene(scene);
    }

  private:
    float start_ = 0;
    bool asked_ = false;
};

// Loads `scene` beside its own, as a loading screen does, and unloads its own once that is done; says
// when it is made, which is while the scene before it is still the active one.
class HandsOver : public Component {
  public:
    std::string scene;
    static void Describe(TypeBuilder<HandsOver>& t) { t.Field("scene", &HandsOver::scene); }
    void OnCreate() override { GetWorld().GetLog().Info(GetObject().Name() + " is made"); }
    void OnFrame() override {
        Scenes& scenes = *GetWorld().GetService<Scenes>();
        if (!load_) {
            load_ = scenes.LoadSceneAsync(scene);
        } else if (load_->IsDone() && !unloading_) {
            unloading_ = true;
            scenes.UnloadSceneAsync(GetObject().SceneHandle());
        }
    }

  private:
    std::shared_ptr<const SceneOperation> load_;
    bool unloading_ = false;
};

struct SimTracksTest : ::testing::Test {
    TempFolder folder;
    std::ostringstream out, err;
    SimOptions options;

    SimTracksTest() {
        options.game = folder.Write("game.yaml", "name: T\nscenes: [x, y]\n");
        options.settings = (folder.Path() / "settings.yaml").string();
        options.scene = "x";
        options.fps = 20;
        options.seconds = 2;
        options.tracks = (folder.Path() / "tracks").string();
        options.registerTypes = [](TypeRegistry& types) {
            types.Add<KeyTeller>();
            types.Add<LoadsLater>();
            types.Add<HandsOver>();
        };
        Scene("x", "y", 0.5);
        Scene("y", "x", 0.5);
    }
    void Scene(const std::string& name, const std::string& next, float after) {
        folder.Write("scenes/" + name + ".scene.yaml",
                     fmt::format("objects:\n  - name: A\n    components:\n      - type: KeyTeller\n"
                                 "      - {{type: LoadsLater, scene: {}, after: {}}}\n",
                                 next, after));
    }
    void Track(const std::string& scene, const std::string& events) {
        folder.Write("tracks/" + scene + "-demo.input.yaml", "events:\n" + events);
    }
};

// Each scene plays its own track from its load; x, reached again, plays its track again from the start.
TEST_F(SimTracksTest, EachSceneThatBecomesActivePlaysItsTrackFromItsLoad) {
    Track("x", "  - {at: 0.1, key: E}\n  - {at: 0.3, key: E}\n");
    Track("y", "  - {at: 0.2, key: E}\n");
    // The second visit to x first runs at 1.15 s and would ask for y at 1.65 s, so the time runs
    // out first, after 0.50 s.
    options.seconds = 1.6;
    ASSERT_EQ(RunSim(options, out, err), 0) << err.str();
    // x's first frame is at 0.05 s and it asks for y in its frame at 0.55 s, the load at that frame's
    // end: y's track counts from 0.55 s.
    EXPECT_EQ(
        out.str(),
        "\n== x, from 0.00 s ==\nE at 0.10\nE at 0.30\n"
        "\n== y, from 0.55 s ==\nScenes: y is now the active scene\nE at 0.75\n"
        "\n== x, from 1.10 s ==\nScenes: x is now the active scene\nE at 1.20\nE at 1.40\n"
        "\nscene  seconds  what happened    how it ended\n"
        "x         0.55  nothing counted  loaded y; its track ended at 0.30 s\n"
        "y         0.55  nothing counted  loaded x; its track ended at 0.20 s\n"
        "x         0.50  nothing counted  the time ran out; its track ended at 0.30 s, then no input\n");
}

// What the incoming scene says while it is being made goes under its own heading, though the scene
// before it is still active then.
TEST_F(SimTracksTest, ALineGoesUnderTheHeadingOfTheSceneThatWroteIt) {
    folder.Write("scenes/x.scene.yaml",
                 "objects:\n  - name: X\n    components: [{type: HandsOver, scene: y}]\n");
    folder.Write("scenes/y.scene.yaml", "objects:\n  - name: Y\n    components: [{type: HandsOver}]\n");
    Track("x", "  - {at: 0.1, key: E}\n");
    options.seconds = 0.5;
    ASSERT_EQ(RunSim(options, out, err), 0) << err.str();
    const std::string story = out.str();
    ASSERT_NE(story.find("== y"), std::string::npos) << story;
    EXPECT_GT(story.find("Y is made"), story.find("== y")) << story;
    EXPECT_LT(story.find("X is made"), story.find("== y")) << story;
}

TEST_F(SimTracksTest, ASceneWithoutATrackRunsWithoutInput) {
    Track("x", "  - {at: 0.1, key: E}\n");
    Scene("y", "x", 100);
    options.seconds = 1;
    ASSERT_EQ(RunSim(options, out, err), 0) << err.str();
    EXPECT_EQ(out.str(),
              "\n== x, from 0.00 s ==\nE at 0.10\n\n== y, from 0.55 s ==\nScenes: y is now the active scene\n"
              "\nscene  seconds  what happened    how it ended\n"
              "x         0.55  nothing counted  loaded y; its track ended at 0.10 s\n"
              "y         0.45  nothing counted  the time ran out; no track\n");
}

// A key held past the scene's end is let go: the next scene starts with nothing pressed.
TEST_F(SimTracksTest, WhatATrackHoldsIsLetGoWhenItsSceneGoes) {
    // The hold would last until 5.1 s, but x goes at 0.55 s, so x's row names no end of its track.
    // y's press at 0.55 + 0.2 = 0.75 s still gets through.
    Track("x", "  - {at: 0.1, hold: Fire1, for: 5}\n");
    Track("y", "  - {at: 0.2, key: E}\n");
    options.seconds = 1;
    ASSERT_EQ(RunSim(options, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("x         0.55  nothing counted  loaded y\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("E at 0.75"), std::string::npos) << out.str();
}

// The bad key is in y's track while the run would start in x, so tracks are checked before
// anything plays. `err` is emptied between the cases because they share the stream.
TEST_F(SimTracksTest, BadTracksAndOptionsStopTheRunBeforeItStarts) {
    Track("y", "  - {at: 0.1, key: NoSuchKey}\n");
    EXPECT_EQ(RunSim(options, out, err), 2);
    EXPECT_NE(err.str().find("y-demo.input.yaml:2:"), std::string::npos) << err.str();
    err.str("");
    options.tracks = (folder.Path() / "absent").string();
    EXPECT_EQ(RunSim(options, out, err), 2);
    EXPECT_EQ(err.str(), "grimwalk: --tracks '" + options.tracks + "': not a folder\n");
    err.str("");
    // `tracks` still names the absent folder, so this message also shows that the clash of options
    // is reported ahead of the folder.
    options.input = folder.Write("walk.input.yaml", "events: []\n");
    EXPECT_EQ(RunSim(options, out, err), 2);
    EXPECT_EQ(err.str(), "grimwalk: --input and --tracks cannot be given together\n");
    EXPECT_TRUE(out.str().empty()) << out.str();
}

// A scene's story stops at a screen's worth of lines and says where the rest is.
TEST_F(SimTracksTest, AScenesStoryIsCutAtAScreenWithThePlaceOfTheFullLog) {
    // 45 presses, 0.1 s apart, log 45 lines: the story keeps 40, the last at 4.00 s, and counts
    // the other 5. The full log has them all.
    std::string presses;
    for (int i = 1; i <= 45; ++i)
        presses += fmt::format("  - {{at: {:.2f}, key: E}}\n", i * 0.1);
    Track("x", presses);
    Scene("x", "y", 100);
    options.seconds = 5;
    options.log = (folder.Path() / "full.log").string();
    ASSERT_EQ(RunSim(options, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("E at 4.00\n... and 5 more lines in " + options.log + "\n"), std::string::npos)
        << out.str();
    EXPECT_EQ(out.str().find("E at 4.10"), std::string::npos);
    EXPECT_NE(ReadFileBytes(options.log).find("E at 4.50\n"), std::string::npos);
}

TEST_F(SimTracksTest, AMapFolderGetsAMapOfEachScenesPart) {
    Track("x", "  - {at: 0.1, key: E}\n");
    // x runs to 0.55 s, y to 1.10 s and x again to the end: three parts, so x gets two maps and
    // there is no fourth. The number in a map's name is the order of the visit.
    options.seconds = 1.5;
    options.map = (folder.Path() / "maps").string() + "/";
    options.trace = (folder.Path() / "run.jsonl").string();
    ASSERT_EQ(RunSim(options, out, err), 0) << err.str();
    for (const char* map : {"1-x.png", "2-y.png", "3-x.png"})
        EXPECT_GT(std::filesystem::file_size(folder.Path() / "maps" / map), 1000u) << map;
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "maps" / "4-y.png"));

    // grimwalk map draws the same from the trace.
    const std::string again = (folder.Path() / "again").string() + "/";
    std::ostringstream mapOut, mapErr;
    ASSERT_EQ(RunMap({options.trace, again}, mapOut, mapErr), 0) << mapErr.str();
    EXPECT_EQ(mapOut.str(), "map written to " + again + "1-x.png\nmap written to " + again +
                                "2-y.png\nmap written to " + again + "3-x.png\n");
    // Equal bytes show that the trace alone carries what the map of a part needs.
    EXPECT_EQ(ReadFileBytes(again + "2-y.png"), ReadFileBytes(folder.Path() / "maps" / "2-y.png"));
}

}  // namespace
}  // namespace gw
