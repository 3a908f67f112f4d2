#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/sim_command.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

// The house's trap, then the kill scene's Retry, in one run: the house comes back with the same code.
TEST(SimRetryTest, TheTrapLeadsToTheKillSceneWhoseRetryBringsTheHouseBack) {
    TempFolder folder;
    // The house's trap track, and the kill scene's click once it is there (it comes at 8.43 s).
    folder.Write("trap-and-retry.input.yaml",
                 "events:\n"
                 "  - {at: 0.5, walkTo: [-2.5, 0, -1.5]}\n"
                 "  - {at: 2.5, walkTo: [-2.5, 0, 2]}\n"
                 "  - {at: 3.5, walkTo: [-10, 0, 10]}\n"
                 "  - {at: 10.0, click: Canvas/Retry}\n");
    SimOptions options;
    options.scene = "house";
    options.game = std::string(GW_SOURCE_DIR) + "/game/game.yaml";
    options.input = (folder.Path() / "trap-and-retry.input.yaml").string();
    options.settings = (folder.Path() / "settings.yaml").string();
    options.seconds = 11;
    std::ostringstream out, err;
    ASSERT_EQ(RunSim(options, out, err), 0) << err.str();
    EXPECT_EQ(out.str(),
              "Kill Player - BearTrap killed Player\n"
              "Kill Player - BearTrap loads the scene kill\n"
              "Scenes: kill is now the active scene\n"
              "AdBridge: death advert requested (1)\n"
              "RetryLevel on 'Retry': retrying house\n"
              "LoadSceneSpaghetti on 'Retry': there is no LoadSceneManager, so 'house' replaces the scenes "
              "without a loading screen\n"
              "Scenes: house is now the active scene\n");
}

}  // namespace
}  // namespace gw
