/*
 * Draws a map from a recorded trace, either as one picture or as a folder of scene maps.
 * NamesMapFolder on the output path picks the branch; both read the trace first, then draw, and
 * give the same exit codes. The helpers fill the error text, which is passed on to err unchanged.
 */
#include "app/map_command.h"

#include <fmt/format.h>

#include "report/map_drawing.h"
#include "report/output_target.h"
#include "report/run_trace.h"
#include "report/scene_maps.h"

namespace gw {

int RunMap(const MapOptions& options, std::ostream& out, std::ostream& err) {
    // Refused before the trace is read: a long run's trace takes a while. A folder's maps are each
    // looked at as they are drawn.
    if (const std::string refusal =
            NamesMapFolder(options.out)
                ? std::string()
                : OutputRefusal(options.out, {{options.trace, "the trace it is drawn from"}});
        !refusal.empty()) {
        // An empty refusal means the path may be written, so only a non-empty one ends the run
        // here, with nothing read or drawn.
        err << fmt::format("grimwalk: cannot write the map '{}': {}\n", options.out, refusal);
        return 2;
    }
    std::string error;
    if (NamesMapFolder(options.out)) {
        std::vector<RunTrace> parts;
        std::vector<std::filesystem::path> written;
        if (!ReadRunTraceParts(options.trace, parts, error)) {
            err << error << '\n';
            return 2;
        }
        const bool drawn = DrawSceneMaps(parts, options.out, {{options.trace, "the trace it is drawn from"}},
                                         written, error);
        // Told before the result is looked at, so maps listed as written are still reported when a
        // later one fails and the command returns 1.
        for (const std::filesystem::path& file : written)
            out << "map written to " << file.string() << '\n';
        if (!drawn) {
            err << error << '\n';
            return 1;
        }
        return 0;
    }
    RunTrace trace;
    if (!ReadRunTrace(options.trace, trace, error)) {
        err << error << '\n';
        return 2;
    }
    if (!DrawMap(trace, options.out, error)) {
        err << error << '\n';
        return 1;
    }
    out << "map written to " << options.out << '\n';
    return 0;
}

}  // namespace gw
