#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/check_command.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

struct CheckCommandTest : ::testing::Test {
    TempFolder folder;
    std::ostringstream out, err;
    CheckOptions options;

    CheckCommandTest() {
        options.game = folder.Write("game.yaml", "name: T\nlayers: {Default: 0, Player: 8}\nscenes: [x]\n");
        options.gameGiven = true;
    }
};

TEST_F(CheckCommandTest, GoodFileIsOk) {
    const std::string good = folder.Write("good.scene.yaml", "objects:\n  - name: A\n    layer: Player\n");
    options.files = {good};
    EXPECT_EQ(RunCheck(options, out, err), 0);
    EXPECT_EQ(out.str(), good + ": ok\n");
    EXPECT_EQ(err.str(), "");
}

TEST_F(CheckCommandTest, EveryErrorOfEveryFileIsReported) {
    const std::string good = folder.Write("good.scene.yaml", "objects:\n  - name: A\n");
    const std::string bad = folder.Write("bad.scene.yaml",
                                         "objects:\n"
                                         "  - name: A\n"
                                         "    layer: Ghosts\n"
                                         "    components:\n"
                                         "      - type: Nope\n");
    options.files = {bad, good};
    EXPECT_EQ(RunCheck(options, out, err), 2);
    EXPECT_EQ(out.str(), good + ": ok\n");
    EXPECT_EQ(err.str(), bad + ":3:12: unknown layer 'Ghosts' (known: Default, Player)\n" + bad +
                             ":5:15: A: unknown component type 'Nope'\n");
}

TEST_F(CheckCommandTest, BadGameFiles) {
    struct Case {
        std::string game;
        bool given;
        int code;
        std::string err;
    };
    const std::string absent = (folder.Path() / "absent.yaml").string();
    const Case cases[] = {
        {absent, false, 0, ""},  // nothing asked for: the bare Default layer will do
        {absent, true, 2, absent + ": cannot read the file\n"},
        {folder.Write("bad.yaml", "layers: [1]\n"), true, 2,
         (folder.Path() / "bad.yaml").string() +
             ":1:9: layers: expected a mapping of layer name to number 0..31\n"},
    };
    const std::string scene = folder.Write("s.scene.yaml", "objects:\n  - name: A\n    layer: Default\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game);
        std::ostringstream caseOut, caseErr;
        options.game = c.game;
        options.gameGiven = c.given;
        options.files = {scene};
        EXPECT_EQ(RunCheck(options, caseOut, caseErr), c.code);
        EXPECT_EQ(caseErr.str(), c.err);
    }
}

// The navigator's own state is no scene data, and the limits the game's types declare are kept.
TEST_F(CheckCommandTest, TheGamesTypesRefuseTheirStateAndValuesOutOfRange) {
    struct Case {
        const char* component;
        const char* error;  // after FILE:3:
    };
    const Case cases[] = {
        {"{type: AINavigation, currentState: Chasing}", "39: NPC: AINavigation has no field 'currentState'"},
        {"{type: AINavigation, targetState: Chasing}", "39: NPC: AINavigation has no field 'targetState'"},
        {"{type: AINavigation_Wanderer, debugLogTag: x}",
         "48: NPC: AINavigation_Wanderer has no field 'debugLogTag'"},
        {"{type: LineOfSight, viewAngle: 360.5}",
         "49: NPC: LineOfSight.viewAngle: expected a number from 0 to 360"},
        {"{type: LineOfSight, viewAngle: -1}",
         "49: NPC: LineOfSight.viewAngle: expected a number from 0 to 360"},
        {"{type: SoundOnCollision, velocityThreshold: -0.5}",
         "62: NPC: SoundOnCollision.velocityThreshold: expected a number of at least 0"},
        {"{type: AIBehaviour_Flee, wallCheckAngle: 0.001}",
         "59: NPC: AIBehaviour_Flee.wallCheckAngle: expected a number from 0.01 to 180"},
        {"{type: AIBehaviour_Flee, wallCheckAngle: 181}",
         "59: NPC: AIBehaviour_Flee.wallCheckAngle: expected a number from 0.01 to 180"},
        {"{type: AIBehaviour_Flee, maxWallCheckAngle: 1e9}",
         "62: NPC: AIBehaviour_Flee.maxWallCheckAngle: expected a number from 0 to 180"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        std::ostringstream caseOut, caseErr;
        const std::string scene = folder.Write(
            "s.scene.yaml", std::string("objects:\n  - name: NPC\n    components: [") + c.component + "]\n");
        options.files = {scene};
        EXPECT_EQ(RunCheck(options, caseOut, caseErr), 2);
        EXPECT_EQ(caseErr.str(), scene + ":3:" + c.error + "\n");
    }
    const std::string bounds =
        folder.Write("bounds.scene.yaml",
                     "objects:\n  - name: NPC\n    components:\n      - {type: LineOfSight, viewAngle: 360}\n"
                     "      - {type: AIBehaviour_Flee, wallCheckAngle: 0.01, maxWallCheckAngle: 180}\n");
    options.files = {bounds};
    EXPECT_EQ(RunCheck(options, out, err), 0) << err.str();
}

TEST_F(CheckCommandTest, UnreadableSceneFiles) {
    const std::string absent = (folder.Path() / "absent.scene.yaml").string();
    options.files = {absent, folder.Path().string()};
    EXPECT_EQ(RunCheck(options, out, err), 2);
    EXPECT_EQ(err.str(), absent + ": cannot read the file\n" + folder.Path().string() +
                             ": is a folder, not a scene file\n");
}

}  // namespace
}  // namespace gw
