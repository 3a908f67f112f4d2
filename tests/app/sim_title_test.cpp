#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim_command.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

// An alpha of -1 means the record has no loading screen, so the later checks for exactly 0 also
// prove that the object is there.
struct Frame {
    float loadingAlpha = -1;
    bool title = false;  // the title's menu is there
    bool yard = false;   // the yard's Gus is there
};

// Searches the text instead of parsing the JSON. The alpha taken is the first one after the
// loading screen's path, so the record has to write it after the path; 8 is the length of
// `"alpha":`.
Frame ReadFrame(const std::string& line) {
    Frame frame;
    const std::string screen = R"("path":"SceneLoader/LoadingScreen")";
    const size_t at = line.find(screen);
    if (at != std::string::npos) {
        const size_t alpha = line.find(R"("alpha":)", at);
        if (alpha != std::string::npos) std::sscanf(line.c_str() + alpha + 8, "%f", &frame.loadingAlpha);
    }
    frame.title = line.find(R"("path":"Canvas/Menu/Start")") != std::string::npos;
    frame.yard = line.find(R"("path":"Gus")") != std::string::npos;
    return frame;
}

// What the title's demo track tells on a first run's settings: out of full screen, 1280 x 720, Start.
constexpr const char* kTitleStory =
    "AdBridge: native advert requested (1)\nScreen: 1920 x 1080, windowed\n"
    "Screen: 1600 x 900, windowed\nScreen: 1280 x 720, windowed\nAdBridge: start-of-game advert "
    "requested (1)\n"
    "Scenes: yard is now the active scene\n";

SimOptions TitleDemo() {
    SimOptions options;
    options.scene = "title";
    options.game = std::string(GW_SOURCE_DIR) + "/game/game.yaml";
    options.input = std::string(GW_SOURCE_DIR) + "/game/input/title-demo.input.yaml";
    options.seconds = 6;
    return options;
}

// The demo's title: the settings are changed, Start is clicked, the yard arrives behind the loading
// screen, the title goes.
TEST(SimTitleTest, StartTakesThePlayerToTheYardBehindTheLoadingScreen) {
    TempFolder folder;
    SimOptions options = TitleDemo();
    options.trace = (folder.Path() / "run.jsonl").string();
    options.settings = (folder.Path() / "settings.yaml").string();
    std::ostringstream out, err;
    ASSERT_EQ(RunSim(options, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), kTitleStory);

    std::ifstream trace(options.trace);
    std::vector<Frame> frames;
    for (std::string line; std::getline(trace, line);) {
        if (line.starts_with(R"({"type":"frame")")) frames.push_back(ReadFrame(line));
    }
    ASSERT_FALSE(frames.empty());
    size_t rising = 0, arrived = 0, gone = 0, peak = 0;
    for (size_t i = 1; i < frames.size(); ++i) {
        if (!rising && frames[i].loadingAlpha > 0) rising = i;
        if (!arrived && frames[i].yard) arrived = i;
        if (arrived && !gone && !frames[i].title) gone = i;
        if (frames[i].loadingAlpha > frames[peak].loadingAlpha) peak = i;
    }
    EXPECT_TRUE(frames[0].title && !frames[0].yard);
    EXPECT_EQ(frames[0].loadingAlpha, 0);
    EXPECT_GT(rising, 0u);
    EXPECT_GT(arrived, rising);
    EXPECT_GT(gone, arrived);
    EXPECT_LT(frames[peak].loadingAlpha, 1);  // a fast load never shows the screen fully opaque
    EXPECT_GE(gone, peak);
    EXPECT_EQ(frames.back().loadingAlpha, 0);
    EXPECT_TRUE(frames.back().yard && !frames.back().title);
}

// Without a settings file the run keeps its settings in memory: the player's stored ones are neither read
// nor changed, so every run plays as a first one and clicks what the track expects.
TEST(SimTitleTest, WithoutASettingsFileEachRunStartsFromAFirstRunsAndWritesNothing) {
    TempFolder home;
    const ScopedEnv xdg("XDG_CONFIG_HOME", (home.Path() / "config").c_str());
    const ScopedEnv user("HOME", home.Path().c_str());
    // A player who keeps full screen at the largest resolution.
    const std::string stored =
        home.Write("config/grimwalk/settings.yaml", "fullscreen: 1\nscreen res index: 4\n");
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        std::ostringstream out, err;
        ASSERT_EQ(RunSim(TitleDemo(), out, err), 0) << err.str();
        EXPECT_EQ(out.str(), kTitleStory);
    }
    EXPECT_EQ(ReadFileBytes(stored), "fullscreen: 1\nscreen res index: 4\n");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Path()))
        files.push_back(entry.path().lexically_relative(home.Path()).string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files,
              (std::vector<std::string>{"config", "config/grimwalk", "config/grimwalk/settings.yaml"}));
}

}  // namespace
}  // namespace gw
