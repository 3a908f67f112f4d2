// Feeds arbitrary text to the input track reader: it either reads a track or throws LoadError.
#include "engine/files/input_track.h"
#include "engine/files/load_error.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        gw::InputTrack::Parse(gw::FuzzText(data, size), "fuzz.input.yaml");
    } catch (const gw::LoadError&) {
    }
    return 0;
}
