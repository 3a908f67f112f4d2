/*
 * Runs the simulator twice on the yard scene with one scripted input and neither run setting a
 * seed of its own. The first run's trace must hold a list of story fragments in order, and the
 * second run's trace and output must equal the first's. Each run writes its trace into the test's
 * temporary folder, from where it is read back after RunSim has returned.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim_command.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

// Binary mode keeps line ends as they were written, so two traces compare byte for byte. A file
// that can't be opened gives an empty string, which the story search reports as its first step
// missing.
std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The demo's yard on the track that stays out of the house: the story's events come in order, the police
// arrive and the kill scene follows, and a run is repeatable to the byte.
struct SimYardTest : ::testing::Test {
    TempFolder folder;

    SimOptions Options(const std::string& trace) {
        SimOptions options;
        options.scene = "yard";
        options.game = std::string(GW_SOURCE_DIR) + "/game/game.yaml";
        options.input = std::string(GW_SOURCE_DIR) + "/game/input/yard-busted.input.yaml";
        options.settings = (folder.Path() / "settings.yaml").string();
        // The arrival comes at 41.52 s, so 50 seconds leave room for the kill scene and the end
        // line.
        options.seconds = 50;
        options.trace = (folder.Path() / trace).string();
        return options;
    }
};

TEST_F(SimYardTest, TheStoryHappensInOrderAndTwoRunsWithOneSeedAreTheSame) {
    std::ostringstream out, err;
    const SimOptions first = Options("first.jsonl");
    ASSERT_EQ(RunSim(first, out, err), 0) << err.str();
    // The two times belong together: the call at 11.52 s plus the 30 s countdown gives 41.52 s.
    EXPECT_NE(err.str().find(
                  "3 sightings, 1 flight, 1 hide, 1 police call (the first at 11.52 s); the police arrived "
                  "at 41.52 s"),
              std::string::npos)
        << err.str();

    const std::string trace = Read(first.trace);
    const std::vector<std::string> story = {
        R"("kind":"spotted","npc":"Gus","target":"Player")",
        R"("text":"AI Chase Behaviour - Gus is now chasing Player")",
        R"("text":"AI Mace - Brenda attempts to use mace")",
        R"("npc":"Brenda","activity":"spraying")",
        R"("text":"AI Behaviour - Brenda is now fleeing from Player (Transform).")",
        R"("type":"line")",  // her wall checks
        R"("text":"AI Behaviour - Brenda is making The Call.")",
        R"("kind":"call","npc":"Brenda")",
        R"("path":"Canvas/PoliceTimer","position":[0,0,0],"rotation":[0,0,0],"text":"29.98")",
        R"("npc":"Morty","activity":"hiding")",
        R"("text":"AI Hide Behaviour - Morty reached a hiding spot")",
        R"("text":"0.00")",
        R"("kind":"arrival")",
        R"("text":"Scenes: kill is now the active scene")",
        R"("type":"end")",
    };
    size_t at = 0;
    for (const std::string& step : story) {
        const size_t found = trace.find(step, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << step;
        // The next search starts at the match itself, so fragments of one trace line may follow
        // each other here.
        at = found;
    }

    std::ostringstream out2, err2;
    const SimOptions second = Options("second.jsonl");
    ASSERT_EQ(RunSim(second, out2, err2), 0);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both whole traces.
    EXPECT_TRUE(Read(second.trace) == trace) << "the same seed made a different run";
    EXPECT_EQ(out2.str(), out.str());
}

}  // namespace
}  // namespace gw
