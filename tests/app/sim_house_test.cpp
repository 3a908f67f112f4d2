#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/map_legend.h"
#include "app/run_trace.h"
#include "app/sim_command.h"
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
                                        "accepted Keypad 497", "loaded contract"}));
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
