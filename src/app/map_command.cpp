#include "app/map_command.h"

#include "app/map_drawing.h"
#include "app/run_trace.h"

namespace gw {

int RunMap(const MapOptions& options, std::ostream& out, std::ostream& err) {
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
