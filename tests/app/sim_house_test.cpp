#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim_command.h"
#include "report/map_legend.h"
#include "report/run_trace.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

// The demo's scenes without (many) NPCs, played through their tracks: what the summary counts, the
// moments the trace tells in order, and what the trace lists of each scene as it loads.
struct SimHouseTest : ::testing::Test {
    TempFolder folder;
    std::string err;

    RunTrace Run(const std::string& scene, const std::string& track, double seconds) {
        SimOptions options;
        options.scene = scene;
        options.game = std::string(GW_SOURCE_DIR) + "/game/game.yaml";
        options.input = std::string(GW_SOURCE_DIR) + "/game/input/" + track + ".input.yaml";
        options.settings = (folder.Path() / "settings.yaml").string();
        options.trace = (folder.Path() / (track + ".jsonl")).string();
        options.seconds = seconds;
        std::ostringstream out, errors;
        EXPECT_EQ(RunSim(options, out, errors), 0) << errors.str();
        err = errors.str();
        RunTrace trace;
        std::string error;
        EXPECT_TRUE(ReadRunTrace(options.trace, trace, error)) << error;
        return trace;
    }
};

std::vector<std::string> Moments(const RunTrace& trace) {
    std::vector<std::string> moments;
    for (const RunTrace::Event& e : trace.events)
        moments.push_back(e.kind + " " + (e.npc.empty() ? "" : e.npc + " ") + e.target);
    return moments;
}

// The times of the trace's frames that do not show the object: an inactive one is left out.
std::vector<double> FramesWithout(const std::string& traceFile, const std::string& path) {
    std::vector<double> times;
    std::ifstream in(traceFile);
    const std::string frame = R"({"type":"frame",)";
    const std::string object = "\"path\":\"" + path + "\"";
    for (std::string line; std::getline(in, line);) {
        const size_t t = line.find("\"t\":");
        if (line.starts_with(frame) && t != std::string::npos && line.find(object) == std::string::npos)
            times.push_back(std::stod(line.substr(t + 4)));
    }
    return times;
}

TEST_F(SimHouseTest, TheDemoReadsTalksTypesAndLoadsTheContract) {
    const RunTrace trace = Run("house", "house-demo", 40);
    EXPECT_NE(
        err.find("0 sightings, 0 flights, 0 hides, 0 police calls; the police did not arrive; 4 notes read, "
                 "0 deaths; 1 talk; 2 codes entered (1 accepted); 1 scene loaded\n"),
        std::string::npos)
        << err;
    EXPECT_EQ(Moments(trace),
              (std::vector<std::string>{"note Note1", "note Note2", "talk Grumlo Talk", "talked Grumlo Talk",
                                        "note Note3", "note Diary", "rejected Keypad 1",
                                        "accepted Keypad 497", "loaded contract",
                                        "contract Contract Ada, Bert, Cleo"}));  // the next scene's start
    // The entries are typed, and the contract loaded, where the player stands at the keypad.
    const RunTrace::Event& accepted = trace.events[7];
    EXPECT_NEAR(accepted.position.x, 7, 0.5);
    EXPECT_NEAR(accepted.position.z, -9, 0.5);
    EXPECT_EQ(trace.events[8].position, accepted.position);

    std::vector<std::string> props, triggers;
    for (const RunTrace::Prop& prop : trace.scene.props)
        props.push_back(prop.path + " " + prop.kind);
    for (const RunTrace::Trigger& trigger : trace.scene.triggers)
        triggers.push_back(trigger.path);
    EXPECT_EQ(props, (std::vector<std::string>{"Note1 codeNote", "Note2 codeNote", "Note3 codeNote",
                                               "Diary note", "Keypad keypad", "Keypad/Terminal interactable",
                                               "Grumlo talker", "Bedroom/Lamp shownNear",
                                               "Study/Cobweb hiddenCrouching", "BearTrap trap"}));
    EXPECT_EQ(triggers, (std::vector<std::string>{"Note1", "Note2", "Note3", "Diary", "Keypad/Terminal",
                                                  "Grumlo", "Bedroom", "BearTrap"}));
    const RunTrace::Trigger& grumlo = trace.scene.triggers[5];
    EXPECT_EQ(grumlo.shape, RunTrace::Trigger::Shape::Sphere);
    EXPECT_EQ(grumlo.position, Vec3(2, 1, -2.5f));  // his centre, lifted by the collider's
    EXPECT_EQ(grumlo.radius, 1.5f);

    ASSERT_EQ(trace.laterScenes.size(), 1u);
    EXPECT_EQ(trace.laterScenes[0].name, "contract");
    EXPECT_EQ(trace.laterScenes[0].t, trace.events[8].t);

    // The track holds the crouch key under the study's cobweb from 14.5 s for a second: the cobweb is
    // gone while the player crouches, and only then (until the accepted code takes the player on).
    std::vector<double> hidden = FramesWithout((folder.Path() / "house-demo.jsonl").string(), "Study/Cobweb");
    std::erase_if(hidden, [&](double t) { return t >= accepted.t; });
    ASSERT_FALSE(hidden.empty()) << "the player never crouched under the cobweb";
    EXPECT_GT(hidden.front(), 14.5);
    EXPECT_LT(hidden.front(), 14.6);
    EXPECT_GT(hidden.back(), 15.4);
    EXPECT_LT(hidden.back(), 15.6);
    EXPECT_EQ(hidden.size(), size_t(std::lround((hidden.back() - hidden.front()) * 60)) + 1) << "all along";
}

TEST_F(SimHouseTest, TheTrapKillsAndTheKillSceneReplacesTheHouse) {
    const RunTrace trace = Run("house", "house-trap", 12);
    EXPECT_NE(err.find("; the police did not arrive; 0 notes read, 1 death; 1 scene loaded\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(Moments(trace), (std::vector<std::string>{"death BearTrap", "loaded kill"}));
}

// The title's greeting is a talk; its Start adds the yard behind the loading screen, then takes the title
// away.
TEST_F(SimHouseTest, TheTitlesSceneChangesAreTold) {
    const RunTrace trace = Run("title", "title-demo", 6);
    EXPECT_NE(err.find("; the police did not arrive; 1 talk; 1 scene loaded\n"), std::string::npos) << err;
    EXPECT_EQ(Moments(trace),
              (std::vector<std::string>{"talk SettingsLogic Greeting", "talked SettingsLogic Greeting",
                                        "added yard", "unloaded title"}));
    ASSERT_EQ(trace.laterScenes.size(), 1u);
    EXPECT_EQ(trace.laterScenes[0].name, "yard");
}

// The senses' watcher has no navigator: it is one of the cast all the same, and each thing it comes to
// see or hear is a sighting.
TEST_F(SimHouseTest, AWatcherIsDrawnAndItsSightingsCounted) {
    const RunTrace trace = Run("senses", "senses", 6);
    EXPECT_NE(err.find("3 sightings, 0 flights"), std::string::npos) << err;
    EXPECT_EQ(Moments(trace), (std::vector<std::string>{"spotted Watcher Rock", "spotted Watcher Radio",
                                                        "spotted Watcher Player"}));
    ASSERT_EQ(trace.scene.npcs.size(), 1u);
    EXPECT_EQ(trace.scene.npcs[0].path, "Watcher");
    EXPECT_FALSE(trace.trails.at("Watcher").empty());
    // It stands still: its ears are drawn, and its trail adds no activity to the key.
    const std::vector<std::string> key = MapLegend::KeyRows(trace);
    EXPECT_NE(std::find(key.begin(), key.end(), "The level: trigger volume"), key.end());
    EXPECT_EQ(std::find(key.begin(), key.end(), "What each NPC was doing: calm"), key.end());
}

}  // namespace
}  // namespace gw
