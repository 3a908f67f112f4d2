#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim_command.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

using Json = nlohmann::json;

// Title, yard, the police, the kill scene's Give Up, and the title again: each return brings the title's
// loader once more, and a game played for an hour must not keep one more of anything per loop.
TEST(SimGiveUpLoopTest, EachReturnToTheTitleHasTheSameObjectsAndOneLoader) {
    TempFolder folder;
    folder.Write("title-demo.input.yaml", "events:\n  - {at: 0.5, click: Canvas/Menu/Start}\n");
    std::ifstream busted(std::string(GW_SOURCE_DIR) + "/game/input/yard-busted.input.yaml");
    folder.Write("yard-demo.input.yaml", std::string(std::istreambuf_iterator<char>(busted), {}));
    folder.Write("kill-demo.input.yaml", "events:\n  - {at: 1.5, click: Canvas/GiveUp}\n");
    SimOptions options;
    options.scene = "title";
    options.game = std::string(GW_SOURCE_DIR) + "/game/game.yaml";
    options.tracks = folder.Path().string();
    options.trace = (folder.Path() / "loop.jsonl").string();
    options.seconds = 200;  // four loops of about 49 s
    std::ostringstream out, err;
    ASSERT_EQ(RunSim(options, out, err), 0) << err.str();

    // The last frame of each visit of the title, when the kill scene is long gone.
    std::vector<Json> titleEnds;
    std::ifstream trace(options.trace);
    bool inTitle = false;
    Json last;
    for (std::string line; std::getline(trace, line);) {
        if (line.starts_with(R"({"type":"scene")")) {
            if (inTitle) titleEnds.push_back(last);
            inTitle = Json::parse(line)["name"] == "title";
        } else if (line.starts_with(R"({"type":"frame")")) {
            last = Json::parse(line);
        }
    }
    ASSERT_GE(titleEnds.size(), 4u);
    for (const Json& frame : titleEnds) {
        int loaders = 0;
        for (const Json& object : frame["objects"])
            loaders += object["path"] == "SceneLoader/LoadingScreen";
        EXPECT_EQ(loaders, 1) << "at " << frame["t"];
        EXPECT_EQ(frame["objects"].size(), titleEnds[0]["objects"].size()) << "at " << frame["t"];
    }
}

}  // namespace
}  // namespace gw
