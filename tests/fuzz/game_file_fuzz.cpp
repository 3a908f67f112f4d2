// Feeds arbitrary text to the game file reader: it either reads the game or throws LoadError.
#include "engine/files/game_config.h"
#include "engine/files/load_error.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        gw::GameConfig::Parse(gw::FuzzText(data, size), "game.yaml");
    } catch (const gw::LoadError&) {
    }
    return 0;
}
