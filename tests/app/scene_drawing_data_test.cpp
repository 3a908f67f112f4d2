/*
 * Runs small games written to a temporary folder through the sim and check commands, to pin down
 * what drawing data in a scene file may do. The first test plays one scene twice, with and without
 * materials, lighting and sprites, and wants the same trace byte for byte. The second gives check
 * a scene with two bad materials and wants both reported, each with its place in the file.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/check_command.h"
#include "app/sim_command.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

// The name walk in scenes stands for scenes/walk.scene.yaml beside the game file, which is where
// the first test writes it. Ground and Player are the layers the scene's objects name.
constexpr const char* kGame = "name: T\nlayers: {Default: 0, Ground: 6, Player: 8}\nscenes: [walk]\n";

// A player walks past a counter across a lit floor. Drawn, the same scene has materials, a sun, fog and
// a sky of its own: none of it may reach a headless run.
std::string WalkScene(bool drawn) {
    // This piece and the ramp's begin with a comma because they are spliced inside a one-line
    // mapping. The counter's is a whole list entry, so it carries its own indent and line end.
    const std::string floorMaterial = drawn ? ", material: {texture: boards, scale: 2}" : "";
    const std::string rampMaterial = drawn ? ", material: {color: [0.5, 0.4, 0.3]}" : "";
    const std::string counterMaterial =
        drawn ? "      - {type: Material, texture: boards, scale: [2, 1], color: [1, 0.9, 0.8]}\n" : "";
    const std::string drawing =
        drawn ? "lighting:\n  sky: [0.1, 0.12, 0.22]\n  fog: [4, 20]\n"
                "  sun: {color: [0.4, 0.45, 0.6], direction: [0.5, -0.6, 0.6]}\n"
                "assets:\n  sprites:\n    boards: {swatch: {color: [0.7, 0.5, 0.3], size: [8, 8]}}\n"
              : "";
    return "geometry:\n"
           "  - {name: Floor, box: [20, 1, 20], position: [0, -0.5, 0], layer: Ground" +
           floorMaterial +
           "}\n"
           "  - {name: Ramp, position: [4, 0, 4], layer: Ground" +
           rampMaterial +
           ", mesh: {vertices: [[0, 0, 0], [2, 0, 0], [2, 1, 3], [0, 1, 3]], triangles: [0, 1, 2, 0, 2, "
           "3]}}\n" +
           drawing +
           "objects:\n"
           "  - name: Counter\n"
           "    position: [1.5, 0.5, -4]\n"
           "    components:\n"
           "      - {type: BoxCollider, size: [1, 1, 3]}\n" +
           counterMaterial +
           "  - name: Lamp\n"
           "    position: [0, 2.5, -3]\n"
           "    components: [{type: Light, range: 6}]\n"
           "  - name: Player\n"
           "    tag: Player\n"
           "    layer: Player\n"
           "    position: [0, 1, -8]\n"
           "    components: [{type: FirstPersonController, walkSpeed: 4}]\n"
           "    children: [{name: Eyes, tag: MainCamera, position: [0, 0.7, 0], components: [{type: "
           "Camera}]}]\n";
}

TEST(SceneDrawingDataTest, MaterialsSunFogAndSkyLeaveTheHeadlessTraceAsItWas) {
    TempFolder folder;
    // Walking and turning overlap from 1 to 1.5 seconds, so the trace covers both at once. The run
    // lasts 2.5 seconds, past the end of the last event.
    const std::string track = folder.Write(
        "walk.input.yaml",
        "events:\n  - {from: 0, to: 2, move: [0.3, 1]}\n  - {from: 1, to: 1.5, look: [60, 0]}\n");
    std::string traces[2];
    for (bool drawn : {false, true}) {
        const std::string game = drawn ? "drawn" : "plain";
        folder.Write(game + "/scenes/walk.scene.yaml", WalkScene(drawn));
        SimOptions run;
        run.game = folder.Write(game + "/game.yaml", kGame);
        run.input = track;
        run.seconds = 2.5;
        // Both runs name the same settings path inside the temporary folder, so settings cannot
        // differ between them.
        run.settings = (folder.Path() / "settings.yaml").string();
        run.trace = (folder.Path() / (game + ".trace.jsonl")).string();
        std::ostringstream out, err;
        ASSERT_EQ(RunSim(run, out, err), 0) << err.str();
        // The bool serves as the index: the plain run fills traces[0] and the drawn one traces[1].
        traces[drawn] = ReadFileBytes(run.trace);
    }
    // Two empty traces would be equal too, so the player must be seen in one before the comparison
    // means anything.
    ASSERT_NE(traces[0].find(R"("path":"Player")"), std::string::npos);
    // Comparing inside EXPECT_TRUE makes a failure print the short message instead of two whole
    // traces.
    EXPECT_TRUE(traces[0] == traces[1]) << "the drawing keys changed the trace";
}

TEST(SceneDrawingDataTest, CheckReportsEveryBadMaterialOfAFile) {
    TempFolder folder;
    CheckOptions options;
    options.game = folder.Write("game.yaml", kGame);
    options.gameGiven = true;
    const std::string scene = folder.Write("bad.scene.yaml",
                                           "geometry:\n"
                                           "  - {name: House, box: [4, 3, 4], material: {texture: brik}}\n"
                                           "  - {name: Shed, box: [2, 2, 2], material: {scale: -1}}\n"
                                           "assets:\n"
                                           "  sprites:\n"
                                           "    brick: {swatch: {color: [0.6, 0.3, 0.2]}}\n");
    options.files = {scene};
    std::ostringstream out, err;
    EXPECT_EQ(RunCheck(options, out, err), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), scene +
                             ":3:52: geometry: Shed: material: scale: expected a number above 0 or [width, "
                             "height] above 0\n" +
                             scene +
                             ":2:55: geometry: House: material: texture: no sprite 'brik' in assets\n");
}

}  // namespace
}  // namespace gw
