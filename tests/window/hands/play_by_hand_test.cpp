#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/sim_command.h"
#include "play_process.h"
#include "report/run_trace.h"
#include "support/temp_folder.h"
#include "x_server.h"

namespace gw {
namespace {

using namespace std::chrono_literals;

// The game played in its window as a person plays it: `grimwalk play` on an X server of the test's own,
// driven by real key presses, pointer moves and clicks, its result read from its log, its trace and the
// screen. The window fills the 1280 x 720 screen, so a point of the game's 1920 x 1080 canvas is two
// thirds of it in pixels.
// A part of the screen, given in canvas units.
struct Region {
    float left, top, right, bottom;
};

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

    // Waits for what the window shows or does to come true: the game keeps its own time, however slow
    // the machine.
    template <class Test>
    static bool Eventually(Test test) {
        const auto until = std::chrono::steady_clock::now() + PlayProcess::kPatience;
        while (!test()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }
    bool PointerHeldBecomes(bool held) {
        return Eventually([&] { return x->PointerHeld() == held; });
    }
    bool Same(const XServer::Picture& a, const XServer::Picture& b, Region r) const {
        for (int y = OnScreen(r.top); y < OnScreen(r.bottom); ++y)
            for (int px = OnScreen(r.left); px < OnScreen(r.right); ++px)
                if (a.At(px, y) != b.At(px, y)) return false;
        return true;
    }
    static bool AllBlack(const XServer::Picture& picture, Region r) {
        for (int y = OnScreen(r.top); y < OnScreen(r.bottom); ++y)
            for (int px = OnScreen(r.left); px < OnScreen(r.right); ++px)
                if (picture.At(px, y) != Color{0, 0, 0, 1}) return false;
        return true;
    }
    // The screen once the window has drawn on the region: before its first frame it is black.
    XServer::Picture Drawn(Region r) {
        XServer::Picture picture;
        EXPECT_TRUE(Eventually([&] { return !AllBlack(picture = x->Grab(), r); })) << "nothing drawn";
        return picture;
    }
    // The screen once the region has held still for a tenth of a second.
    XServer::Picture Settled(Region r) {
        XServer::Picture picture = Drawn(r);
        EXPECT_TRUE(Eventually([&] {
            std::this_thread::sleep_for(100ms);
            XServer::Picture now = x->Grab();
            const bool still = Same(picture, now, r);
            picture = std::move(now);
            return still;
        })) << "it never holds still";
        return picture;
    }
    // Whether the region, once settled, stays as it is for a while: what moves on its own has stopped.
    bool HoldsStill(Region r, std::chrono::milliseconds time) {
        const XServer::Picture settled = Settled(r);
        for (const auto until = std::chrono::steady_clock::now() + time;
             std::chrono::steady_clock::now() < until;)
            if (!Same(settled, x->Grab(), r)) return false;
        return true;
    }
    // Waits until the region no longer looks as it did.
    bool ChangesFrom(const XServer::Picture& before, Region r) {
        return Eventually([&] { return !Same(before, x->Grab(), r); });
    }
    // The share of the region's pixels of a kind.
    template <class Kind>
    float Share(Region r, Kind kind) {
        const XServer::Picture picture = x->Grab();
        int counted = 0, all = 0;
        for (int y = OnScreen(r.top); y < OnScreen(r.bottom); ++y)
            for (int px = OnScreen(r.left); px < OnScreen(r.right); ++px, ++all)
                counted += kind(picture.At(px, y)) ? 1 : 0;
        return float(counted) / float(all);
    }
    static bool Paper(Color c) { return c.r > 0.85f && c.g > 0.8f && c.b > 0.65f; }
    static bool Ink(Color c) { return c.r < 0.3f && c.g < 0.3f && c.b < 0.35f; }

    // A copy of the game whose house has its player standing at a point (at a note, at the keypad) and
    // whose code generator says the code: the test waits for that line to know the house is up, and types
    // the code it says.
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
        const std::string quiet = "{type: CodeGenerator, ";
        EXPECT_NE(text.find(quiet), std::string::npos);
        text.replace(text.find(quiet), quiet.size(), "{type: CodeGenerator, showDebugLogs: true, ");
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

constexpr float kStartX = 256, kStartY = 460;  // the middle of the title's Start
constexpr const char* kTitleUp = "AdBridge: native advert requested (1)";
constexpr const char* kYardLoaded = "Scenes: yard is now the active scene";
constexpr Region kWholeScreen{0, 0, 1920, 1080};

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
// a window manager's job, and a bare X server has none, so only the world's side is looked at.)
TEST_F(PlayByHandTest, TheWorldsScreenIsTheWindowAndTheFirstRunGoesFullScreen) {
    const auto play = Play({"play", "title", "--size", "800x600"});
    EXPECT_TRUE(play->WaitForLine("Screen: 800 x 600, windowed")) << play->Out();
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
    const Region back{840, 712, 1080, 772};  // where the settings panel's Back comes
    const XServer::Picture menu = Settled(back);
    ClickCanvas(256, 560);  // Settings: its panel now lies over Start
    ASSERT_TRUE(ChangesFrom(menu, back));
    ClickCanvas(kStartX, kStartY);
    ClickCanvas(960, 742);  // Back, which the window takes after that click
    ASSERT_TRUE(Eventually([&] { return Same(menu, x->Grab(), back); }));
    EXPECT_EQ(play->Out().find("start-of-game advert"), std::string::npos) << play->Out();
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
    const Region side{0, 0, 600, 1080};  // beside the menu
    ASSERT_TRUE(ChangesFrom(Drawn(side), side)) << "nothing moves in the yard";
    const XServer::Picture running = x->Grab();
    x->Key("Escape");
    ASSERT_TRUE(ChangesFrom(running, {700, 300, 1220, 800})) << "no menu";
    EXPECT_TRUE(HoldsStill(side, 600ms)) << "the world went on under the menu";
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

// Turning to another program lets go of the pointer and of the keys held: one let go there never
// reaches the window, and the player stops all the same.
TEST_F(PlayByHandTest, LosingTheFocusLetsGoOfThePointerAndOfTheKeysHeld) {
    const auto play = Play({"play", "yard", "--seconds", "4", "--trace", File("yard.trace.jsonl")});
    ASSERT_TRUE(PointerHeldBecomes(true));    // the yard's player looks
    const Region path{760, 880, 1160, 1080};  // the ground just ahead, which only the player's walk moves
    const XServer::Picture standing = Settled(path);
    x->KeyDown("w");
    ASSERT_TRUE(ChangesFrom(standing, path)) << "the player does not walk";
    x->FocusAway();
    EXPECT_TRUE(PointerHeldBecomes(false));
    x->KeyUp("w");
    ASSERT_EQ(play->Wait(), 0) << play->Err();

    // A frame of walking is a tenth of a metre; held to the end, w would walk the player over ten.
    const RunTrace trace = Trace(File("yard.trace.jsonl"));
    const std::vector<RunTrace::Sample>& player = trace.trails.at("Player");
    const float walked = player.back().position.z - player.front().position.z;
    EXPECT_GT(walked, 0.05f);
    EXPECT_LT(walked, 5.0f);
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
        const XServer::Picture before = Settled(kWholeScreen);
        x->MoveBy(300, 0);
        ASSERT_TRUE(ChangesFrom(before, kWholeScreen)) << "the view did not turn";
        Settled(kWholeScreen);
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
    const Region keypad{740, 80, 1180, 810};
    const XServer::Picture open = Settled(keypad);
    ClickCanvas(1305, 130);  // its Close
    ASSERT_TRUE(ChangesFrom(open, keypad)) << "the keypad did not close";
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
    const Region page{720, 300, 1200, 600};  // the middle of the note's paper
    const XServer::Picture before = Settled(page);
    x->Key("e");
    ASSERT_TRUE(play->WaitForLine("Grocery list")) << play->Out();
    EXPECT_TRUE(Eventually([&] { return Share(page, Paper) > 0.5f && Share(page, Ink) > 0.01f; }))
        << "the note's text is not drawn on its paper";
    x->Key("Return");  // the note's Return button has the focus
    EXPECT_TRUE(Eventually([&] { return Same(before, x->Grab(), page); }))
        << "the closed note is still drawn";
    play->Close();
    EXPECT_EQ(play->Wait(), 0) << play->Err();
}

TEST_F(PlayByHandTest, TheKeypadTakesTheCodeClickedOnItsKeysAndTheContractLoads) {
    const std::string game = GameWithHousePlayerAt("[8, 1, -9.8]");
    const auto play = Play({"play", "house", "--game", game});
    ASSERT_TRUE(play->WaitForLine("The Code is")) << play->Err();
    const std::string out = play->Out();
    const size_t at = out.find("The Code is ") + std::string_view("The Code is ").size();
    const std::string code = out.substr(at, out.find('\n', at) - at);
    ASSERT_FALSE(code.empty());
    ClickCanvas(960, 540);  // look first, so that the keypad's opening shows as the pointer let go
    ASSERT_TRUE(PointerHeldBecomes(true));
    x->Key("e");
    ASSERT_TRUE(PointerHeldBecomes(false));
    for (const char digit : code) {
        // The painted keys 1 to 9 in rows of three, their middles 140 across and 120.4 down from
        // (820, 340.6); 0 below 8.
        const int d = digit - '0';
        const int column = d == 0 ? 1 : (d - 1) % 3, row = d == 0 ? 3 : (d - 1) / 3;
        ClickCanvas(820 + 140 * float(column), 340.6f + 120.4f * float(row));
    }
    ClickCanvas(1100, 701.8f);  // Enter
    EXPECT_TRUE(play->WaitForLine("accepted the code")) << play->Out();
    EXPECT_TRUE(play->WaitForLine("Scenes: contract is now the active scene")) << play->Out();
    play->Close();
    EXPECT_EQ(play->Wait(), 0) << play->Err();
}

}  // namespace
}  // namespace gw
