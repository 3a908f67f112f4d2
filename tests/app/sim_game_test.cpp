#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim_command.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

// The game's demo tracks, one a scene.
void CopyDemoTracks(const std::filesystem::path& to) {
    const std::filesystem::path from = std::filesystem::path(GW_SOURCE_DIR) / "game/input";
    std::filesystem::create_directories(to);
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
        if (entry.path().filename().string().ends_with("-demo.input.yaml"))
            std::filesystem::copy_file(entry.path(), to / entry.path().filename());
    }
}

// The scenes in the order the printed story heads them.
std::vector<std::string> ScenesReached(const std::string& story) {
    std::vector<std::string> scenes;
    std::istringstream in(story);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("== ") && line.find(", from ") != std::string::npos)
            scenes.push_back(line.substr(3, line.find(", from ") - 3));
    }
    return scenes;
}

// What a reader of the story should not meet: markup, names as the engine spells them, separator lines,
// and a count under a line of another speaker than the one it names.
std::vector<std::string> StoryFaults(const std::string& story) {
    std::vector<std::string> faults;
    std::istringstream in(story);
    std::string before;
    for (std::string line; std::getline(in, line); before = line) {
        for (const char* raw : {"<b>", "</b>", "(Transform)", " 's "})
            if (line.find(raw) != std::string::npos) faults.push_back(line);
        if (line.ends_with("---")) faults.push_back(line);
        const size_t count = line.find("... "), open = line.find(" (", count), close = line.find("),", open);
        if (count != std::string::npos && open != std::string::npos && close != std::string::npos &&
            line.find(" more time") < open) {
            const std::string speaker = line.substr(open + 2, close - open - 2);
            if (before.find(speaker) == std::string::npos) faults.push_back(before + " / " + line);
        }
    }
    return faults;
}

struct SimGameTest : ::testing::Test {
    TempFolder folder;
    SimOptions options;

    SimGameTest() {
        CopyDemoTracks(folder.Path() / "tracks");
        options.scene = "title";
        options.game = std::string(GW_SOURCE_DIR) + "/game/game.yaml";
        options.tracks = (folder.Path() / "tracks").string();
        options.settings = (folder.Path() / "settings.yaml").string();
        options.seconds = 30;
        options.timestamps = options.foldRepeats = true;
    }
};

// The whole game from the title to its end, one story under each scene, and one seed plays one run.
TEST_F(SimGameTest, TheWholeGamePlaysThroughAndOneSeedWritesOneTrace) {
    options.seconds = 150;
    std::string traces[2];
    for (int run = 0; run < 2; ++run) {
        options.trace = (folder.Path() / ("run" + std::to_string(run) + ".jsonl")).string();
        // Each run from no stored settings: the title's settings panel keeps what the first one chose.
        options.settings = (folder.Path() / ("settings" + std::to_string(run) + ".yaml")).string();
        options.log = (folder.Path() / ("run" + std::to_string(run) + ".log")).string();
        std::ostringstream out, err;
        ASSERT_EQ(RunSim(options, out, err), 0) << err.str();
        const std::string story = out.str(), log = ReadFileBytes(options.log);
        EXPECT_EQ(ScenesReached(story),
                  (std::vector<std::string>{"title", "yard", "house", "contract", "diner", "ending"}))
            << story;
        // One outcome of each scene, in the order they come, in the full log (the story keeps to a screen).
        size_t at = 0;
        for (const char* outcome :
             {"Gus is now chasing Player", "Brenda is making The Call.", "Keypad accepted the code 497",
              "All targets eliminated. Contract complete.", "was served after 2.02 s: dishScore 83.",
              "QuitGame on 'Quit': the game ends"}) {
            const size_t found = log.find(outcome, at);
            ASSERT_NE(found, std::string::npos) << outcome << "\n" << log;
            at = found;
        }
        EXPECT_EQ(StoryFaults(story), std::vector<std::string>{}) << story;
        EXPECT_NE(story.find("more times (Gus)"), std::string::npos) << story;
        EXPECT_NE(story.find("\nending "), std::string::npos) << story;  // its row of the table
        EXPECT_NE(story.find("the game quit"), std::string::npos) << story;
        traces[run] = ReadFileBytes(options.trace);
    }
    EXPECT_FALSE(traces[0].empty());
    EXPECT_EQ(traces[0], traces[1]);
}

// The house's keypad and its trap both lead on to another scene; the table tells which way each went.
TEST_F(SimGameTest, TheHouseGoesOnByItsCodeOrByItsTrap) {
    struct Case {
        const char* track;
        std::string happened, ending;
    };
    const Case cases[] = {
        {"house-demo.input.yaml", "codes entered (1 accepted)", "  loaded "},
        {"house-trap.input.yaml", "1 death", "  a death, then loaded "},
    };
    for (const Case& c : cases) {
        TempFolder tracks;
        std::filesystem::copy_file(std::filesystem::path(GW_SOURCE_DIR) / "game/input" / c.track,
                                   tracks.Path() / "house-demo.input.yaml");
        options.scene = "house";
        options.tracks = tracks.Path().string();
        options.seconds = 45;
        std::ostringstream out, err;
        ASSERT_EQ(RunSim(options, out, err), 0) << err.str();
        const std::vector<std::string> scenes = ScenesReached(out.str());
        ASSERT_GE(scenes.size(), 2u) << out.str();
        EXPECT_EQ(scenes[0], "house");
        const size_t row = out.str().find("\nhouse ");
        ASSERT_NE(row, std::string::npos) << out.str();
        const std::string line = out.str().substr(row + 1, out.str().find('\n', row + 1) - row - 1);
        EXPECT_NE(line.find(c.happened), std::string::npos) << line;
        EXPECT_NE(line.find(c.ending + scenes[1]), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace gw
