/*
 * Runs the settings panel against a stored settings file and checks the screen, the toggles and
 * the exact file contents. A GameRun loads the file, then builds the panel from scene text, which
 * lets the controller apply what was stored; clicks on the toggles call back into the controller
 * through onValueChanged. The file is what connects runs: a second GameRun on the same path sees
 * what the first one stored. Full screen and the resolution index are stored apart, so an index
 * can be remembered while full screen is on.
 */
#include "settings/settings_controller.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/stored_settings.h"
#include "platform/world.h"
#include "support/scene_text.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

// The settings panel: five resolution toggles in a group, the full-screen toggle, and the controller
// they call. One world is one run of the game on the stored settings file.
struct GameRun {
    World world;
    LogCapture log{world.GetLog()};
    StoredSettings& stored;

    GameRun(const std::filesystem::path& file, bool allowSwitchOff = false)
        : stored(world.AddService(std::make_unique<StoredSettings>(file, world.GetLog()))) {
        // Loaded before the scene text, because the controller applies the stored values while it
        // is being created.
        stored.Load();
        world.Types().Add<UIToggle>();
        world.Types().Add<UIToggleGroup>();
        world.Types().Add<SettingsController>();
        std::string toggles;
        // Each toggle passes its own k as the argument, so a click on R2 calls SetScreenResolution
        // with 2. The spaces in the strings place the entries under Panel's children in the text
        // below.
        for (int k = 0; k < 5; ++k) {
            toggles += "      - name: R" + std::to_string(k) +
                       "\n        components:\n          - {type: UIToggle, group: Panel, onValueChanged: "
                       "[{target: /Settings, op: SetScreenResolution, args: [" +
                       std::to_string(k) + "]}]}\n";
        }
        LoadSceneText(world, R"(
objects:
  - name: Settings
    components:
      - type: SettingsController
        resolutionToggles: [Panel/R0, Panel/R1, Panel/R2, Panel/R3, Panel/R4]
        fullscreenToggle: Panel/Fullscreen
        screenWidths: [1024, 1280, 1366, 1600, 1920]
  - name: Panel
    components:
      - {type: UIToggleGroup, allowSwitchOff: )" +
                                 std::string(allowSwitchOff ? "true" : "false") +
                                 R"(}
    children:
)" + toggles + R"(
      - name: Fullscreen
        components:
          - {type: UIToggle, onValueChanged: [{target: /Settings, op: SetFullscreen}]}
)");
    }

    // Relies on the resolution toggles being the panel's first five children in index order; the
    // full-screen toggle follows them and is looked up by name.
    UIToggle& Resolution(int k) const {
        return *world.Find("Panel")->GetTransform().Child(size_t(k))->GetObject().Get<UIToggle>();
    }
    UIToggle& Fullscreen() const {
        return *world.Find("Panel")->GetTransform().Find("Fullscreen")->GetObject().Get<UIToggle>();
    }
    SettingsController& Controller() const { return *world.Find("Settings")->Get<SettingsController>(); }
    std::vector<bool> On() const {
        std::vector<bool> on;
        for (int k = 0; k < 5; ++k)
            on.push_back(Resolution(k).IsOn());
        return on;
    }
    std::vector<bool> Interactable() const {
        std::vector<bool> on;
        for (int k = 0; k < 5; ++k)
            on.push_back(Resolution(k).interactable);
        return on;
    }
    Screen& Display() { return world.GetScreen(); }
};

const std::vector<bool> kAll(5, true), kNone(5, false);
const std::vector<bool> kFourth{false, false, false, true, false};

struct SettingsControllerTest : ::testing::Test {
    TempFolder folder;
    // The config folder does not exist at first, so storing has to create it. Tests that write the
    // file themselves create the folder beforehand.
    std::filesystem::path file = folder.Path() / "config" / "settings.yaml";
};

TEST_F(SettingsControllerTest, TheFirstRunIsFullScreenAt1920By1080WithTheFourthToggleOnAndFixed) {
    GameRun run(file);
    EXPECT_TRUE(run.Display().FullScreen());
    EXPECT_EQ(run.Display().Width(), 1920);
    EXPECT_EQ(run.Display().Height(), 1080);
    // The fourth toggle stands for 1600, yet the screen is 1920 wide: in full screen the toggle
    // shows an index without setting the size. That index is not stored either.
    EXPECT_EQ(run.On(), kFourth);
    EXPECT_EQ(run.Interactable(), kNone);
    EXPECT_TRUE(run.Fullscreen().IsOn());
    EXPECT_EQ(ReadFileBytes(file), "fullscreen: 1\n");
    EXPECT_TRUE(run.log.Lines().empty());
}

TEST_F(SettingsControllerTest, FullScreenOffFreesTheTogglesAndAppliesTheIndexOnlyIfItsToggleStaysOn) {
    struct Case {
        const char* what;
        bool allowSwitchOff;
        std::vector<bool> on;
        int width, height;
        std::string file;
    };
    // Switching full screen off applies index 3 if its toggle is still on, giving 1600 x 900. In a
    // group that lets it go off, no index is applied or stored and the screen stays at 1920 x
    // 1080.
    const Case cases[] = {
        {"a group that keeps one on", false, kFourth, 1600, 900, "fullscreen: 0\nscreen res index: 3\n"},
        {"a group that lets all go", true, kNone, 1920, 1080, "fullscreen: 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(file);
        GameRun run(file, c.allowSwitchOff);
        run.Fullscreen().Click();
        EXPECT_FALSE(run.Display().FullScreen());
        EXPECT_EQ(run.Interactable(), kAll);
        EXPECT_EQ(run.On(), c.on);
        EXPECT_EQ(run.Display().Width(), c.width);
        EXPECT_EQ(run.Display().Height(), c.height);
        EXPECT_EQ(ReadFileBytes(file), c.file);
    }
}

TEST_F(SettingsControllerTest, ChoosingAResolutionAppliesItAt16By9AndFullScreenOnFixesTheToggles) {
    GameRun run(file);
    run.Fullscreen().Click();
    // Heights are width * 9 / 16 as a whole number: 1366 gives 768.375 and so 768.
    const struct {
        int k, width, height;
    } rows[] = {{0, 1024, 576}, {1, 1280, 720}, {2, 1366, 768}, {3, 1600, 900}, {4, 1920, 1080}};
    for (const auto& row : rows) {
        run.Resolution(row.k).Click();
        EXPECT_EQ(run.Display().Width(), row.width);
        EXPECT_EQ(run.Display().Height(), row.height);
        EXPECT_FALSE(run.Display().FullScreen());
        EXPECT_EQ(run.Controller().ActiveScreenResIndex(), row.k);
        EXPECT_EQ(ReadFileBytes(file), "fullscreen: 0\nscreen res index: " + std::to_string(row.k) + "\n");
    }
    run.Resolution(2).Click();
    run.Fullscreen().Click();
    EXPECT_TRUE(run.Display().FullScreen());
    EXPECT_EQ(run.Display().Width(), 1920);
    EXPECT_EQ(run.Interactable(), kNone);
    EXPECT_EQ(run.On(), (std::vector<bool>{false, false, true, false, false}));  // kept
    EXPECT_EQ(ReadFileBytes(file), "fullscreen: 1\nscreen res index: 2\n");
}

TEST_F(SettingsControllerTest, AResolutionWhoseToggleIsOffChangesAndStoresNothing) {
    GameRun run(file, true);
    run.Fullscreen().Click();
    const std::string before = ReadFileBytes(file);
    // With no toggle on, index 1 is in range but ignored without a message, while 7 is out of
    // range and gives the warning. The active index keeps its 3.
    run.Controller().SetScreenResolution(1);
    run.Controller().SetScreenResolution(7);
    EXPECT_EQ(run.Display().Width(), 1920);
    EXPECT_EQ(run.Controller().ActiveScreenResIndex(), 3);
    EXPECT_EQ(ReadFileBytes(file), before);
    EXPECT_EQ(run.log.Lines(LogLevel::Warning),
              std::vector<std::string>{"SettingsController on 'Settings' has no resolution 7 (it has 5)"});
}

TEST_F(SettingsControllerTest, TheChoiceIsKeptForTheNextRun) {
    {
        // The braces end the first run before the second begins, so the choice can reach it
        // through the file alone.
        GameRun first(file);
        first.Fullscreen().Click();
        first.Resolution(1).Click();
    }
    GameRun second(file);
    EXPECT_FALSE(second.Display().FullScreen());
    EXPECT_EQ(second.Display().Width(), 1280);
    EXPECT_EQ(second.Display().Height(), 720);
    EXPECT_EQ(second.On(), (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(second.Interactable(), kAll);
    EXPECT_FALSE(second.Fullscreen().IsOn());
    EXPECT_EQ(second.log.Lines(), std::vector<std::string>{"Screen: 1280 x 720, windowed"});
}

// Creation stores what it applies from a good file: windowed without an index, the default one.
TEST_F(SettingsControllerTest, AWindowedRunWithoutAStoredIndexStoresTheDefaultOne) {
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before GameRun reads it.
    std::ofstream(file) << "fullscreen: 0\n";
    GameRun run(file);
    EXPECT_FALSE(run.Display().FullScreen());
    EXPECT_EQ(run.Display().Width(), 1600);
    EXPECT_EQ(run.Display().Height(), 900);
    EXPECT_EQ(run.On(), kFourth);
    // Unlike the first run in full screen, which stores no index, a windowed start applies
    // resolution 3 and so stores it.
    EXPECT_EQ(ReadFileBytes(file), "fullscreen: 0\nscreen res index: 3\n");
    EXPECT_EQ(run.log.Lines(), std::vector<std::string>{"Screen: 1600 x 900, windowed"});
}

// A bad stored value gives the default resolution with one warning, and the file stays as it was until
// the player chooses.
TEST_F(SettingsControllerTest, ABadStoredIndexGivesTheDefaultResolutionAndStaysUntilThePlayerChooses) {
    struct Case {
        const char* what;
        std::string stored;
        bool fullScreen;
        int width;
        std::string warning;
    };
    const std::string head = "SettingsController on 'Settings': the stored \"screen res index\" ";
    const std::string tail = " names none of its 5 resolutions; resolution 3 is used until one is chosen";
    // Indices run from 0 to 4, so 9 and -2 name no resolution but leave the fullscreen value in
    // force. A value that is not an integer spoils the whole file: its fullscreen: 0 is dropped
    // too, and the defaults give full screen at 1920.
    const Case cases[] = {
        {"past the end, windowed", "fullscreen: 0\nscreen res index: 9\n", false, 1600, head + "9" + tail},
        {"below 0, full screen", "fullscreen: 1\nscreen res index: -2\n", true, 1920, head + "-2" + tail},
        {"not an integer", "fullscreen: 0\nscreen res index: big\n", true, 1920,
         "settings file " + file.string() +
             " is unreadable (line 2: expected an integer for \"screen res index\"); using defaults"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << c.stored;
        GameRun run(file);
        EXPECT_EQ(run.Display().FullScreen(), c.fullScreen);
        EXPECT_EQ(run.Display().Width(), c.width);
        EXPECT_EQ(run.On(), kFourth);
        EXPECT_EQ(run.log.Lines(LogLevel::Warning), std::vector<std::string>{c.warning});
        EXPECT_EQ(ReadFileBytes(file), c.stored);
        // The player's choice: windowed at the second resolution.
        if (run.Fullscreen().IsOn()) run.Fullscreen().Click();
        // Where full screen had to be switched off first, that click can store index 3; this one
        // then replaces it with 1, so the three cases end with the same file.
        run.Resolution(1).Click();
        EXPECT_EQ(ReadFileBytes(file), "fullscreen: 0\nscreen res index: 1\n");
    }
}

}  // namespace
}  // namespace gw
