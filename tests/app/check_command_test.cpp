/*
 * Runs the check command on small YAML files written to a temporary folder and compares its exit
 * code and both output streams with exact text. The fixture supplies a valid game file, and the
 * tests swap in their own scenes, input scripts or game files through the options. Tests with
 * tables of cases give each case its own streams, so one case's messages cannot mix with the next.
 * Many expected messages hold a line and column, both counted from 1, so changing the spacing of
 * the YAML text changes the expected numbers too.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/check_command.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

// GoogleTest builds a new fixture for each test, so the folder and the streams start empty. The
// game file declares the layers Default and Player, which the scenes here may name.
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
    // The bad file comes first, so the good one's ok line also shows that errors in one file do
    // not end the check.
    options.files = {bad, good};
    EXPECT_EQ(RunCheck(options, out, err), 2);
    EXPECT_EQ(out.str(), good + ": ok\n");
    // Both errors of the one file are expected, in file order. Columns point at the value: in "
    // layer: Ghosts" the G is the 12th character.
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
    // Never created. The first two cases share this path and differ only in whether the game file
    // was asked for, which turns a missing file from fine into an error.
    const std::string absent = (folder.Path() / "absent.yaml").string();
    const Case cases[] = {
        {absent, false, 0, ""},  // nothing asked for: the bare Default layer will do
        {absent, true, 2, absent + ": cannot read the file: it does not exist\n"},
        {folder.Write("bad.yaml", "layers: [1]\n"), true, 2,
         (folder.Path() / "bad.yaml").string() +
             ":1:9: layers: expected a mapping of layer name to number 0..31\n"},
        {folder.Write("twice.yaml", "name: T\nlayers: {Default: 0, NPC: 9, NPC: 10}\n"), true, 2,
         (folder.Path() / "twice.yaml").string() + ":2:30: duplicate key 'NPC' (first at 2:22)\n"},
    };
    // Uses only the Default layer, which is there even without a game file, so the exit code
    // depends on the game file alone.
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

TEST_F(CheckCommandTest, ALevelThatMakesNoMeshOrAMeshNamingMissingVerticesIsAnError) {
    struct Case {
        std::string scene;
        std::string error;  // after FILE:
    };
    // 3e38 still fits in a float, whose largest value is about 3.4e38, so it is the size checks
    // that must refuse it. With cells of 0.01 m a 30 m floor needs 3000 by 3000, or 9000000 cells,
    // above the limit of 4194304. Geometry errors point at the first item of the list, even in the
    // second case, where the far box is the second item. Three vertices allow the indices 0 to 2,
    // so 3 is the first wrong one.
    const Case cases[] = {
        {"geometry:\n  - {name: Far, box: [20, 1, 20], position: [3e38, 0, 0]}\n",
         "2:3: navigation mesh: the level is too far out for its size to be measured in cells"},
        {"geometry:\n  - {name: Floor, box: [20, 1, 20]}\n  - {name: Far, box: [1, 1, 1], position: [3e38, "
         "0, "
         "0]}\n",
         "2:3: geometry: the level spans more than 4194304 navigation cells of 0.2 m (2048 by 2048); make it "
         "smaller or the cells larger"},
        {"navMesh: {cellSize: 0.01}\ngeometry:\n  - {name: Floor, box: [30, 1, 30]}\n",
         "3:3: geometry: the level spans more than 4194304 navigation cells of 0.01 m (2048 by 2048); make "
         "it "
         "smaller or the cells larger"},
        {"objects:\n  - name: M\n    components:\n      - type: MeshCollider\n        triangles: [0, 1, 3]\n"
         "        vertices: [[0, 0, 0], [1, 0, 0], [0, 0, 1]]\n",
         "5:20: M: MeshCollider.triangles: index 3 names no vertex (the mesh has 3)"},
        {"objects:\n  - name: M\n    components:\n      - type: MeshCollider\n        triangles: [0, 1]\n",
         "5:20: M: MeshCollider.triangles: three vertex indices each"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Each case writes over the same file name, so only the text after the path differs.
        const std::string file = folder.Write("level.scene.yaml", c.scene);
        std::ostringstream caseOut, caseErr;
        options.files = {file};
        EXPECT_EQ(RunCheck(options, caseOut, caseErr), 2);
        EXPECT_EQ(caseErr.str(), file + ":" + c.error + "\n");
    }
}

TEST_F(CheckCommandTest, EachFileIsCheckedAsWhatItsNameSays) {
    struct Case {
        const char* name;
        std::string text;
        std::string err;  // after the file's path; empty: ok
    };
    // The same kind of text is judged by the file's name: an events section is right in an
    // .input.yaml file and unknown in a .scene.yaml one.
    const Case cases[] = {
        {"walk.input.yaml", "events:\n  - {at: 1, key: E}\n", ""},
        {"bad.input.yaml", "events:\n  - {at: 1, key: Nope}\n", ":2:18: key: unknown key name 'Nope'"},
        {"crouch.input.yaml", "events:\n  - {at: 1, hold: Ctrl, for: 1}\n",
         ":2:19: hold: 'Ctrl' is neither a key nor an engine button (Fire1 or Inventory)"},
        {"twice.input.yaml", "events:\n  - {at: 1, at: 2, key: E}\n",
         ":2:13: duplicate key 'at' (first at 2:6)"},
        {"game.yaml", "name: G\nlayers: {Default: 0}\nscenes: [a]\n", ""},
        {"game.yaml", "name: G\nscenes: [a, a]\n", ":2:13: scenes: 'a' is listed twice"},
        {"a.scene.yaml", "objects:\n  - name: A\n", ""},
        {"a.scene.yaml", "objects:\n  - name: A\n    name: B\n    components: []\n    components: []\n",
         ":3:5: duplicate key 'name' (first at 2:5)\n{}:5:5: duplicate key 'components' (first at 4:5)"},
        {"events.scene.yaml", "events: []\n", ":1:1: unknown section 'events'"},
    };
    for (const Case& c : cases) {
        // The brackets make a std::string first; without them two plain char pointers would be
        // added, which does not compile.
        SCOPED_TRACE(c.name + (": " + c.text));
        // A folder for each case keeps a case's game.yaml from replacing the fixture's, which
        // options.game still names.
        TempFolder caseFolder;
        const std::string file = caseFolder.Write(c.name, c.text);
        std::ostringstream caseOut, caseErr;
        options.files = {file};
        std::string expected = c.err;
        // Later lines of an expected error carry the path again, known only once the file is
        // written, so {} stands for it in the table. The search starts over after each replacement
        // and ends because the path itself holds no {}.
        for (size_t at = expected.find("{}"); at != std::string::npos; at = expected.find("{}"))
            expected.replace(at, 2, file);
        const bool ok = c.err.empty();
        EXPECT_EQ(RunCheck(options, caseOut, caseErr), ok ? 0 : 2);
        EXPECT_EQ(caseOut.str(), ok ? file + ": ok\n" : "");
        if (ok) {
            EXPECT_EQ(caseErr.str(), "");
        } else {
            // Only the beginning is compared, so a table entry may stop before the message does;
            // the output is printed on failure.
            EXPECT_TRUE(caseErr.str().starts_with(file + expected)) << caseErr.str();
        }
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
        {"{type: RotarySpawner, incrementAngle: 0}",
         "56: NPC: RotarySpawner.incrementAngle: expected a number above 0 and at most 180"},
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
    // The limits themselves are allowed: 360, 0.01 and 180 pass here, where 360.5, 0.001 and 181
    // were refused above.
    const std::string bounds =
        folder.Write("bounds.scene.yaml",
                     "objects:\n  - name: NPC\n    components:\n      - {type: LineOfSight, viewAngle: 360}\n"
                     "      - {type: AIBehaviour_Flee, wallCheckAngle: 0.01, maxWallCheckAngle: 180}\n"
                     "      - {type: RotarySpawner, incrementAngle: 180}\n");
    options.files = {bounds};
    EXPECT_EQ(RunCheck(options, out, err), 0) << err.str();
}

TEST_F(CheckCommandTest, UnreadableFilesSayWhy) {
    const std::string absent = (folder.Path() / "absent.scene.yaml").string();
    const std::string locked = folder.Write("locked.scene.yaml", "objects: []\n");
    // Takes away reading only for the file itself; deleting it later depends on the folder's
    // permissions.
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    const std::string pipe = (folder.Path() / "pipe.input.yaml").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);  // no writer: an open that waits would hang the check
    const bool root = ::geteuid() == 0;          // root reads any file
    // The messages are expected in this order. For root the locked file is readable and adds no
    // error, yet the code stays 2 because of the other three.
    options.files = {absent, folder.Path().string(), pipe, locked};
    EXPECT_EQ(RunCheck(options, out, err), 2);
    EXPECT_EQ(err.str(), absent + ": cannot read the file: it does not exist\n" + folder.Path().string() +
                             ": cannot read the file: it is a folder\n" + pipe +
                             ": cannot read the file: it is not a regular file\n" +
                             (root ? "" : locked + ": cannot read the file: no permission to read it\n"));
}

}  // namespace
}  // namespace gw
