#include "app/map_command.h"

#include <fmt/format.h>

#include "app/map_drawing.h"
#include "app/output_target.h"
#include "app/run_trace.h"

namespace gw {

int RunMap(const MapOptions& options, std::ostream& out, std::ostream& err) {
    // Refused before the trace is read: a long run's trace takes a while.
    if (const std::string refusal =
            OutputRefusal(options.out, {{options.trace, "the trace it is drawn from"}});
        !refusal.empty()) {
        err << fmt::format("grimwalk: cannot write the map '{}': {}\n", options.out, refusal);
        return 2;
    }
    RunTrace trace;
    std::string error;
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
