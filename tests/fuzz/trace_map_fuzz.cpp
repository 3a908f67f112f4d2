// Reads arbitrary text as a run's trace and, when it reads, draws its map: a bad line is an error with
// its line number, never a crash, and any trace that reads can be drawn.
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "report/map_drawing.h"
#include "report/run_trace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in{std::string(gw::FuzzText(data, size))};
    gw::RunTrace trace;
    std::string error;
    if (!gw::ParseRunTrace(in, "fuzz.trace.jsonl", trace, error)) return 0;
    if (!gw::DrawMap(trace, gw::FuzzFolder() / "map.svg", error)) std::abort();
    // Each scene's part reads too, and can be drawn.
    std::istringstream again{std::string(gw::FuzzText(data, size))};
    std::vector<gw::RunTrace> parts;
    if (!gw::ParseRunTraceParts(again, "fuzz.trace.jsonl", parts, error)) std::abort();
    for (const gw::RunTrace& part : parts)
        if (!gw::DrawMap(part, gw::FuzzFolder() / "map.svg", error)) std::abort();
    return 0;
}
