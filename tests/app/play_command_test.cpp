/*
 * Checks how RunPlay refuses a run before a window opens. Status 2 means an option or a file is
 * bad, and status 1 means the run was fine but there is no display to show it on. The tests start
 * from Yard(), a good set of options for the repository's own game, and change what the case is
 * about. Where a file is bad, the same options also go through RunSim, and both commands must
 * print the same error.
 */
#include "app/play_command.h"
#include "app/sim_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/scoped_env.h"

namespace gw {
namespace {

PlayOptions Yard() {
    PlayOptions options;
    options.run.scene = "yard";
    options.run.game = std::string(GW_SOURCE_DIR) + "/game/game.yaml";
    return options;
}

TEST(PlayCommandTest, WithoutADisplayItSaysWhatIsMissingAndThatSimRunsHeadless) {
    // Both variables have to be out of the way, since the expected message says that neither is
    // set.
    const ScopedEnv x11("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
    std::ostringstream out, err;
    EXPECT_EQ(RunPlay(Yard(), out, err), 1);
    EXPECT_EQ(err.str(),
              "grimwalk: cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
              "`grimwalk sim` runs the scene headless\n");
    EXPECT_EQ(out.str(), "");
}

// Options, the game file, the scene and the tracks are sim's to check, before any window: without a
// display they fail as sim fails, and only a run that would go ahead finds that there is no window.
TEST(PlayCommandTest, FilesAreCheckedBeforeAWindowIsLookedFor) {
    const ScopedEnv x11("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
    const struct {
        std::string scene, game, input;
        int status;
    } cases[] = {
        {"nosuchscene", "", "", 2},
        {"yard", "", "absent.input.yaml", 2},
        {"yard", "absent/game.yaml", "", 2},
        {"", "", "", 1},  // the game's first scene, and no display
    };
    for (const auto& c : cases) {
        PlayOptions play = Yard();
        play.run.scene = c.scene;
        // An empty game keeps the one from Yard(), while an empty scene is passed on as it is,
        // because that is what the last case tests.
        if (!c.game.empty()) play.run.game = c.game;
        play.run.input = c.input;
        std::ostringstream out, err;
        EXPECT_EQ(RunPlay(play, out, err), c.status) << c.scene << c.game << c.input;
        // The last case stops here: sim needs no display, so it has no failure to compare.
        if (c.status != 2) continue;
        SimOptions sim;
        // The cast assigns the RunOptions base alone, so sim gets the very options play had and
        // keeps its own fields at their defaults.
        static_cast<RunOptions&>(sim) = play.run;
        std::ostringstream simOut, simErr;
        EXPECT_EQ(RunSim(sim, simOut, simErr), 2);
        EXPECT_EQ(err.str(), simErr.str());
    }
}

TEST(PlayCommandTest, RefusesABadSizeOrScreenshotTimeBeforeOpeningAWindow) {
    const struct {
        std::string size;
        double at;
        std::string error;
    } cases[] = {
        {"1280", 1,
         "grimwalk: --size must be WIDTHxHEIGHT, each 1 to 16384 (such as 1280x720), not '1280'\n"},
        {"0x720", 1,
         "grimwalk: --size must be WIDTHxHEIGHT, each 1 to 16384 (such as 1280x720), not '0x720'\n"},
        {"640x480x2", 1,
         "grimwalk: --size must be WIDTHxHEIGHT, each 1 to 16384 (such as 1280x720), not '640x480x2'\n"},
        {"640x480", -1, "grimwalk: --at must be from 0 to 1000000 seconds\n"},
    };
    // The display variables are left alone here, so on a machine without a display status 2 rather
    // than 1 also shows that these checks come first. The first three rows keep the time at 1,
    // which is in range, and the last has a good size, so each row has one thing wrong.
    for (const auto& c : cases) {
        PlayOptions options = Yard();
        options.size = c.size;
        options.run.screenshot = "shot.png";
        options.at = c.at;
        std::ostringstream out, err;
        EXPECT_EQ(RunPlay(options, out, err), 2) << c.size;
        EXPECT_EQ(err.str(), c.error);
    }
}

}  // namespace
}  // namespace gw
