/*
 * Plays the demo's menu through RunSim twice on one temporary folder and judges both runs by their
 * trace and printed log. RunMenu performs a run and hands back its frame records as JSON, Object
 * finds one scene object in such a record, and Resolutions uses it to read the five resolution
 * toggles. The settings file in the folder is all that links the two runs, so the first must
 * finish before the second starts.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim_command.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

using Json = nlohmann::json;

// The frame records of a run of the menu on the given settings file.
std::vector<Json> RunMenu(const TempFolder& folder, const std::string& track, float seconds,
                          std::string& log) {
    // The settings path is the same for each call on one folder, so a run begins with what an
    // earlier one stored. The trace is named after the track, so a run of another track leaves it
    // alone.
    SimOptions options;
    options.scene = "menu";
    options.game = std::string(GW_SOURCE_DIR) + "/game/game.yaml";
    options.input = std::string(GW_SOURCE_DIR) + "/game/input/" + track + ".input.yaml";
    options.trace = (folder.Path() / (track + ".jsonl")).string();
    options.settings = (folder.Path() / "settings.yaml").string();
    options.seconds = seconds;
    std::ostringstream out, err;
    EXPECT_EQ(RunSim(options, out, err), 0) << err.str();
    log = out.str();
    std::vector<Json> frames;
    std::ifstream trace(options.trace);
    for (std::string line; std::getline(trace, line);) {
        // A trace holds other kinds of record too; matching the start of the line skips them
        // unparsed, and relies on the type being the first key.
        if (line.starts_with(R"({"type":"frame")")) frames.push_back(Json::parse(line));
    }
    return frames;
}

// The result refers into `frame`, which must outlive it. An absent path fails the test without
// stopping it and yields a static null, so the reference stays valid; reading a key from that null
// then throws.
const Json& Object(const Json& frame, const std::string& path) {
    for (const Json& object : frame["objects"])
        if (object["path"] == path) return object;
    static const Json none;
    ADD_FAILURE() << "no " << path << " at frame " << frame["frame"];
    return none;
}

std::vector<bool> Resolutions(const Json& frame) {
    std::vector<bool> on;
    for (int k = 0; k < 5; ++k)
        on.push_back(Object(frame, "Canvas/Settings/Resolutions/R" + std::to_string(k))["on"].get<bool>());
    return on;
}

// The demo's menu: the track changes every setting, the run shows each one, and a second run opens with
// the screen settings the first one kept.
TEST(SimMenuTest, EverySettingChangesAndTheScreenSettingsAreKeptForTheNextRun) {
    TempFolder folder;
    std::string log;
    const std::vector<Json> frames = RunMenu(folder, "menu", 12, log);
    // 12 s give 720 frames, 60 a second. This stops the test on a mismatch, since front() and
    // back() need a frame to refer to.
    ASSERT_EQ(frames.size(), 720u);
    const Json& first = frames.front();
    const Json& last = frames.back();
    EXPECT_EQ(Resolutions(first), (std::vector<bool>{false, false, false, true, false}));
    EXPECT_TRUE(Object(first, "Canvas/Settings/Fullscreen")["on"].get<bool>());
    EXPECT_EQ(Resolutions(last), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_FALSE(Object(last, "Canvas/Settings/Fullscreen")["on"].get<bool>());
    EXPECT_EQ(Object(last, "Canvas/Title")["fontSize"], 48);
    EXPECT_EQ(Object(last, "Canvas/Spooky")["fontSize"], 64);
    EXPECT_EQ(Object(last, "Canvas/Say")["text"], "Welcome to <b>Grimwalk</b>. Mind the settings.");
    EXPECT_FLOAT_EQ(Object(last, "Canvas/Settings/Brightness")["value"].get<float>(), 0.1f);

    std::vector<Json> screens, ambients;
    std::set<bool> mirrored;
    std::set<float> drawn;
    // Both start on the failing side of the checks below, so neither passes unless some frame's
    // lamp moves it.
    float dimmest = 10, brightest = 0;
    for (const Json& frame : frames) {
        if (frame.contains("screen")) screens.push_back(frame["screen"]);
        if (frame.contains("ambient")) ambients.push_back(frame["ambient"]);
        mirrored.insert(Object(frame, "Grumlo/Drawing")["sprite"]["flipX"].get<bool>());
        drawn.insert(Object(frame, "SignLeft")["sprite"]["color"][1].get<float>());
        const float lamp = Object(frame, "Lamp")["light"]["intensity"].get<float>();
        dimmest = std::min(dimmest, lamp);
        brightest = std::max(brightest, lamp);
    }
    // The first screen record is still 1600 x 900 but already windowed, so fullscreen goes off
    // before R2 brings 1366 x 768.
    EXPECT_EQ(screens.front(), Json::parse(R"({"width":1600,"height":900,"fullScreen":false})"));
    EXPECT_EQ(screens.back(), Json::parse(R"({"width":1366,"height":768,"fullScreen":false})"));
    ASSERT_EQ(ambients.size(), 3u);  // the scene's, then the slider's two moves
    EXPECT_NEAR(ambients[1][0].get<float>(), 0.632f, 1e-5f);
    EXPECT_NEAR(ambients[2][0].get<float>(), 0.088f, 1e-5f);
    EXPECT_EQ(mirrored, (std::set<bool>{false, true}));  // seen from both halves of the circle
    EXPECT_GT(drawn.size(), 10u);                        // the signs cycle
    EXPECT_LT(dimmest, 0.7f);                            // far from the lamp
    EXPECT_GT(brightest, 1.8f);                          // close to it
    EXPECT_NE(log.find("UIToggle on 'Canvas/Settings/Resolutions/R0' refuses a click: the toggle is not "
                       "interactable"),
              std::string::npos);
    // The whole file is compared: two keys, with nothing of the brightness or the text sizes.
    EXPECT_EQ(ReadFileBytes(folder.Path() / "settings.yaml"), "fullscreen: 0\nscreen res index: 2\n");

    // This call replaces `log`, so the checks on the first run's output have to come before it.
    const std::vector<Json> again = RunMenu(folder, "menu-again", 2, log);
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(log, "Screen: 1366 x 768, windowed\n");
    EXPECT_EQ(again.front()["screen"], Json::parse(R"({"width":1366,"height":768,"fullScreen":false})"));
    EXPECT_EQ(Resolutions(again.front()), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(Object(again.front(), "Canvas/Title")["fontSize"], 36);  // text settings are not stored
}

}  // namespace
}  // namespace gw
