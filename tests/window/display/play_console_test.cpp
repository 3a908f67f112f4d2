/*
 * Plays the same scene, input track and seed through the window and through sim, and compares what
 * each prints. Equal output alone could mean that neither folds, so the text is also searched for
 * the folded form.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/play_command.h"
#include "app/sim_command.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    // Searching on from at + 1 counts overlapping matches too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Gus says his chase line every few frames: the window's console folds it as sim's story does, each
// count under its line, while Brenda sprays and flees.
TEST(PlayConsoleTest, TheConsoleFoldsRepeatsAsSimsStoryDoes) {
    TempFolder folder;
    SimOptions run;
    run.scene = "yard";
    run.game = std::string(GW_SOURCE_DIR) + "/game/game.yaml";
    run.input = std::string(GW_SOURCE_DIR) + "/game/input/yard-busted.input.yaml";
    run.seed = 7;
    run.seconds = 12;
    run.settings = (folder.Path() / "settings.yaml").string();

    PlayOptions play;
    // The copy is taken before foldRepeats is set, so the window has to fold without being asked
    // while sim needs the option.
    play.run = run;
    play.run.screenshot = (folder.Path() / "end.png").string();
    play.at = run.seconds;
    play.mute = true;
    std::ostringstream playOut, playErr;
    ASSERT_EQ(RunPlay(play, playOut, playErr), 0) << playErr.str();

    run.foldRepeats = true;
    std::ostringstream simOut, simErr;
    ASSERT_EQ(RunSim(run, simOut, simErr), 0) << simErr.str();
    EXPECT_EQ(playOut.str(), simOut.str());
    EXPECT_LE(Occurrences(playOut.str(), "Gus is now chasing Player\n"), 2u) << playOut.str();
    // The count must come directly after the line it belongs to, hence the newline and dots in the
    // searched text.
    EXPECT_NE(playOut.str().find("Gus is now chasing Player\n... "), std::string::npos) << playOut.str();
    EXPECT_NE(playOut.str().find("Brenda is now fleeing from Player.\n... "), std::string::npos)
        << playOut.str();
}

}  // namespace
}  // namespace gw
