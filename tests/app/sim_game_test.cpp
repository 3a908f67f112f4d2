#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim_command.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

// The game's demo tracks, one a scene; the title's own track stands in for its demo track until the game
// has one.
void CopyDemoTracks(const std::filesystem::path& to) {
    const std::filesystem::path from = std::filesystem::path(GW_SOURCE_DIR) / "game/input";
    std::filesystem::create_directories(to);
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
        if (entry.path().filename().string().ends_with("-demo.input.yaml"))
            std::filesystem::copy_file(entry.path(), to / entry.path().filename());
    }
    if (!std::filesystem::exists(to / "title-demo.input.yaml"))
        std::filesystem::copy_file(from / "title.input.yaml", to / "title-demo.input.yaml");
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

// The game played from the title: Start leads on to the next scene, and one seed plays one run.
TEST_F(SimGameTest, TheChainFromTheTitleGoesOnAndOneSeedWritesOneTrace) {
    std::string traces[2];
    for (int run = 0; run < 2; ++run) {
        options.trace = (folder.Path() / ("run" + std::to_string(run) + ".jsonl")).string();
        // Each run from no stored settings: the title's settings panel keeps what the first one chose.
        options.settings = (folder.Path() / ("settings" + std::to_string(run) + ".yaml")).string();
        std::ostringstream out, err;
        ASSERT_EQ(RunSim(options, out, err), 0) << err.str();
        const std::vector<std::string> scenes = ScenesReached(out.str());
        ASSERT_GE(scenes.size(), 2u) << out.str();
        EXPECT_EQ(scenes[0], "title");
        EXPECT_NE(scenes[1], "title");
        EXPECT_NE(out.str().find("\ntitle "), std::string::npos) << out.str();  // its row of the table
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
