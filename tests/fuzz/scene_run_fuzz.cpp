// Plays arbitrary text as a scene of a small game, through the program's own sim with physics, navigation,
// sound and the run recorder, for a few hundred frames. Bad files end with exit status 2, good ones run;
// a crash, a hang or a sanitizer report is a finding.
#include <sstream>
#include <string>

#include "app/sim_command.h"
#include "fuzz_support.h"

namespace {

constexpr const char* kGame =
    "name: Fuzz\n"
    "layers: {Default: 0, Ground: 6, Walls: 7, Player: 8, Hearing: 9, NPC: 10}\n"
    "scenes: [fuzz]\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto game = gw::WriteFuzzFile("run/game.yaml", kGame);
    gw::WriteFuzzFile("run/scenes/fuzz.scene.yaml", gw::FuzzText(data, size));
    gw::SimOptions options;
    options.scene = "fuzz";
    options.game = game.string();
    options.seconds = 4;  // 240 frames
    options.settings = (gw::FuzzFolder() / "run/settings.yaml").string();
    std::ostringstream out;
    std::ostringstream err;
    gw::RunSim(options, out, err);
    return 0;
}
