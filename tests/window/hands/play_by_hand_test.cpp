#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/run_trace.h"
#include "app/sim_command.h"
#include "play_process.h"
#include "support/temp_folder.h"
#include "x_server.h"

namespace gw {
namespace {

using namespace std::chrono_literals;

// The game played in its window as a person plays it: `grimwalk play` on an X server of the test's own,
// driven by real key presses, pointer moves and clicks, its result read from its log, its trace and the
// screen. The window fills the 1280 x 720 screen, so a point of the game's 1920 x 1080 canvas is two
// thirds of it in pixels.
class PlayByHandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        x = XServer::Start(error);
        if (!x) GTEST_SKIP() << "the window is not tried: " << error;
    }

    // `grimwalk play` with the test's own settings (never the player's), silent unless `sound`.
    std::unique_ptr<PlayProcess> Play(std::vector<std::string> arguments, bool sound = false) {
        arguments.insert(arguments.end(), {"--settings", (folder.Path() / "settings.yaml").string()});
        if (std::find(arguments.begin(), arguments.end(), "--game") == arguments.end())
            arguments.insert(arguments.end(), {"--game", std::string(GW_SOURCE_DIR) + "/game/game.yaml"});
        if (!sound) arguments.push_back("--mute");
        auto play = std::make_unique<PlayProcess>(arguments, x->Display());
        EXPECT_TRUE(x->FocusWindow("Grimwalk", PlayProcess::kPatience)) << play->Err();
        return play;
    }

    static int OnScreen(float canvas) { return int(std::lround(canvas * 2 / 3)); }
    void ClickCanvas(float cx, float cy) { x->Click(OnScreen(cx), OnScreen(cy)); }

    // Waits until the window holds the pointer to look with it (or lets it go).
    bool PointerHeldBecomes(bool held) {
        const auto until = std::chrono::steady_clock::now() + PlayProcess::kPatience;
        while (std::chrono::steady_clock::now() < until) {
            if (x->PointerHeld() == held) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    // A copy of the game whose house has its player standing at a point: at a note, at the keypad.
    std::string GameWithHousePlayerAt(const std::string& position) {
        const std::filesystem::path game = folder.Path() / "game";
        std::filesystem::copy(std::string(GW_SOURCE_DIR) + "/game", game,
                              std::filesystem::copy_options::recursive);
        const std::filesystem::path house = game / "scenes" / "house.scene.yaml";
        std::string text = ReadFileBytes(house);
        const std::string start = "    tag: Player\n    layer: Player\n    position: [0, 1, -10]\n";
        EXPECT_NE(text.find(start), std::string::npos);
        text.replace(text.find(start), start.size(),
                     "    tag: Player\n    layer: Player\n    position: " + position + "\n");
        std::ofstream(house) << text;
        return (game / "game.yaml").string();
    }

    RunTrace Trace(const std::string& file) {
        RunTrace trace;
        std::string error;
        EXPECT_TRUE(ReadRunTrace(file, trace, error)) << error;
        return trace;
    }

    std::string File(const std::string& name) const { return (folder.Path() / name).string(); }

    std::unique_ptr<XServer> x;
    TempFolder folder;
};

constexpr float kStartX = 960, kStartY = 430;  // the middle of the title's Start
constexpr const char* kTitleUp = "AdBridge: native advert requested (1)";
constexpr const char* kYardLoaded = "Scenes: yard is now the active scene";

// The share of a region's pixels (in screen pixels) that are nearly white: text.
float WhiteShare(const XServer::Picture& picture, int left, int top, int right, int bottom) {
    int white = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const Color c = picture.At(x, y);
            white += c.r > 0.9f && c.g > 0.9f && c.b > 0.9f ? 1 : 0;
        }
    return float(white) / float((right - left) * (bottom - top));
}

bool SameRegion(const XServer::Picture& a, const XServer::Picture& b, int left, int right) {
    for (int y = 0; y < a.height; ++y)
        for (int x = left; x < right; ++x)
            if (a.At(x, y) != b.At(x, y)) return false;
    return true;
}

TEST_F(PlayByHandTest, TheTitlesStartByAClickLeadsToTheYardAndSoundSaysOneLineAtMost) {
    const auto play = Play({"play", "title"}, true);
    ASSERT_TRUE(play->WaitForLine(kTitleUp)) << play->Err();
    ClickCanvas(kStartX, kStartY);
    EXPECT_TRUE(play->WaitForLine(kYardLoaded)) << play->Out();
    play->Close();
    EXPECT_EQ(play->Wait(), 0) << play->Err();
    // Whatever the machine's sound, the libraries' own chatter stays out of it.
    EXPECT_EQ(play->Err().find("ALSA lib"), std::string::npos) << play->Err();
    const std::string err = play->Err();
    EXPECT_LE(std::count(err.begin(), err.end(), '\n') - 2, 1) << err;  // the summary's two lines besides
}

// The world's Screen is the window: its size, and the display's own resolutions. The title's first run
// asks for full screen at 1920 x 1080, and the display offers only its 1280 x 720. (Going full screen is
// a window manager's job, and a bare X server has none: the window's own size stays.)
TEST_F(PlayByHandTest, TheWorldsScreenIsTheWindowAndTheFirstRunGoesFullScreen) {
    const auto play = Play({"play", "title", "--size", "800x600"});
    EXPECT_TRUE(play->WaitForLine("Screen: 800 x 600, windowed")) << play->Out();
    EXPECT_EQ(x->WindowSize("Grimwalk"), std::pair(800, 600));
    EXPECT_TRUE(play->WaitForLine("Screen: 1280 x 720, full screen")) << play->Out();
    play->Close();
    EXPECT_EQ(play->Wait(), 0) << play->Err();
}

TEST_F(PlayByHandTest, TheTitlesStartByTheKeyboardLeadsToTheYard) {
    const auto play = Play({"play", "title"});
    ASSERT_TRUE(play->WaitForLine(kTitleUp)) << play->Err();
    // Round the menu and back: Start is focused when the title comes, Tab goes on and wraps round,
    // the arrows go by where the buttons lie.
    for (const char* key : {"Tab", "Tab", "Tab", "Down", "Up"})
        x->Key(key);
    x->Key("Return");
    EXPECT_TRUE(play->WaitForLine(kYardLoaded)) << play->Out();
    play->Close();
    EXPECT_EQ(play->Wait(), 0) << play->Err();
}

TEST_F(PlayByHandTest, ABlockingPanelOverAButtonKeepsTheClickFromIt) {
    const auto play = Play({"play", "title"});
    ASSERT_TRUE(play->WaitForLine(kTitleUp)) << play->Err();
    ClickCanvas(960, 510);  // Settings: its panel now lies over Start
    std::this_thread::sleep_for(500ms);
    ClickCanvas(kStartX, kStartY);
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(play->Out().find("start-of-game advert"), std::string::npos) << play->Out();
    ClickCanvas(1700, 690);  // the panel's Back
    std::this_thread::sleep_for(500ms);
    ClickCanvas(kStartX, kStartY);
    EXPECT_TRUE(play->WaitForLine("start-of-game advert requested (1)")) << play->Out();
    play->Close();
    EXPECT_EQ(play->Wait(), 0) << play->Err();
}

// Escape stops the world under the pause menu, Resume lets it go on; a track's run keeps the trace
// that sim writes for it, byte for byte.
TEST_F(PlayByHandTest, EscapePausesGameTimeAndResumeGoesOnWithSimsTrace) {
    const std::string track = std::string(GW_SOURCE_DIR) + "/game/input/yard-busted.input.yaml";
    const auto play = Play({"play", "yard", "--input", track, "--seed", "7", "--seconds", "4", "--trace",
                            File("play.trace.jsonl")});
    std::this_thread::sleep_for(1500ms);  // Gus is coming for the player
    const XServer::Picture running = x->Grab();
    std::this_thread::sleep_for(400ms);
    EXPECT_FALSE(SameRegion(running, x->Grab(), 0, 400)) << "nothing moves in the yard";
    x->Key("Escape");
    std::this_thread::sleep_for(400ms);
    const XServer::Picture paused = x->Grab();
    std::this_thread::sleep_for(600ms);
    EXPECT_TRUE(SameRegion(paused, x->Grab(), 0, 400)) << "the world went on under the menu";
    ClickCanvas(960, 291);  // Resume
    EXPECT_EQ(play->Wait(), 0) << play->Err();

    SimOptions sim;
    sim.scene = "yard";
    sim.game = std::string(GW_SOURCE_DIR) + "/game/game.yaml";
    sim.input = track;
    sim.seed = 7;
    sim.seconds = 4;
    sim.settings = File("settings.yaml");
    sim.trace = File("sim.trace.jsonl");
    std::ostringstream out, err;
    ASSERT_EQ(RunSim(sim, out, err), 0) << err.str();
    const std::string expected = ReadFileBytes(sim.trace);
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(ReadFileBytes(File("play.trace.jsonl")) == expected) << "the play trace differs from sim's";
}

// The game lets the cursor go whenever the gallery or the keypad opens or closes; a click in the view
// takes it back, and 300 pixels of the mouse then turn the player 60 degrees each time.
TEST_F(PlayByHandTest, InTheHouseTheMouseTurnsThePlayerBeforeAndAfterTheGalleryAndTheKeypad) {
    const std::string game = GameWithHousePlayerAt("[8, 1, -9.8]");  // at the keypad
    const auto play = Play({"play", "house", "--game", game, "--trace", File("house.trace.jsonl")});
    ASSERT_TRUE(play->WaitForLine("The Code is")) << play->Err();
    auto lookAndTurn = [&] {
        ASSERT_TRUE(PointerHeldBecomes(false));  // the game has let it go
        ClickCanvas(960, 540);
        ASSERT_TRUE(PointerHeldBecomes(true));
        x->MoveBy(300, 0);
        std::this_thread::sleep_for(400ms);
    };
    lookAndTurn();
    x->Key("c");  // the gallery
    ASSERT_TRUE(play->WaitForLine("native advert requested (1)"));
    ASSERT_TRUE(PointerHeldBecomes(false));
    x->Key("c");
    ASSERT_TRUE(play->WaitForLine("native advert requested (2)"));
    lookAndTurn();
    x->Key("e");  // the keypad
    ASSERT_TRUE(PointerHeldBecomes(false));
    ClickCanvas(1250, 150);  // its Close
    std::this_thread::sleep_for(400ms);
    lookAndTurn();
    play->Close();
    ASSERT_EQ(play->Wait(), 0) << play->Err();

    const RunTrace trace = Trace(File("house.trace.jsonl"));
    const std::vector<RunTrace::Sample>& player = trace.trails.at("Player");
    for (const float heading : {60.0f, 120.0f, 180.0f}) {
        EXPECT_TRUE(
            std::any_of(player.begin(), player.end(),
                        [&](const RunTrace::Sample& s) { return std::abs(s.heading - heading) < 0.5f; }))
            << "the player never faced " << heading << " degrees";
    }
    EXPECT_NEAR(player.back().heading, 180, 0.5f);
}

TEST_F(PlayByHandTest, EReadsANoteAndReturnClosesIt) {
    const std::string game = GameWithHousePlayerAt("[-6, 1, -6]");  // at the first note
    const auto play = Play({"play", "house", "--game", game});
    ASSERT_TRUE(play->WaitForLine("The Code is")) << play->Err();
    const int left = OnScreen(460), top = OnScreen(350), right = OnScreen(1460), bottom = OnScreen(550);
    EXPECT_LT(WhiteShare(x->Grab(), left, top, right, bottom), 0.001f);
    x->Key("e");
    ASSERT_TRUE(play->WaitForLine("Grocery list")) << play->Out();
    std::this_thread::sleep_for(800ms);  // the note slides in
    EXPECT_GT(WhiteShare(x->Grab(), left, top, right, bottom), 0.01f) << "the note's text is not drawn";
    x->Key("Return");  // the note's Return button has the focus
    std::this_thread::sleep_for(800ms);
    EXPECT_LT(WhiteShare(x->Grab(), left, top, right, bottom), 0.001f) << "the closed note is still drawn";
    play->Close();
    EXPECT_EQ(play->Wait(), 0) << play->Err();
}

TEST_F(PlayByHandTest, TheKeypadTakesTheCodeClickedOnItsKeysAndTheContractLoads) {
    const std::string game = GameWithHousePlayerAt("[8, 1, -9.8]");
    const auto play = Play({"play", "house", "--game", game});
    ASSERT_TRUE(play->WaitForLine("The Code is")) << play->Err();
    std::smatch found;
    const std::string out = play->Out();
    ASSERT_TRUE(std::regex_search(out, found, std::regex("The Code is (\\d+)")));
    ClickCanvas(960, 540);  // look first, so that the keypad's opening shows as the pointer let go
    ASSERT_TRUE(PointerHeldBecomes(true));
    x->Key("e");
    ASSERT_TRUE(PointerHeldBecomes(false));
    for (const char digit : found[1].str()) {
        // The keys 1 to 9 in rows of three from (760, 250), 140 apart; 0 below 8.
        const int d = digit - '0';
        const int column = d == 0 ? 1 : (d - 1) % 3, row = d == 0 ? 3 : (d - 1) / 3;
        ClickCanvas(820 + 140 * float(column), 310 + 140 * float(row));
    }
    ClickCanvas(1100, 730);  // Enter
    EXPECT_TRUE(play->WaitForLine("accepted the code")) << play->Out();
    EXPECT_TRUE(play->WaitForLine("Scenes: contract is now the active scene")) << play->Out();
    play->Close();
    EXPECT_EQ(play->Wait(), 0) << play->Err();
}

}  // namespace
}  // namespace gw
