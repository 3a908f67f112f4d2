#pragma once

#include <ostream>
#include <string>

namespace gw {

struct MapOptions {
    std::string trace;
    std::string out;  // .svg for SVG, else PNG; ending in '/', a folder with a map of each scene's part
};

// grimwalk map: reads a run's trace and draws its map. 0 when drawn; 2 for a trace that cannot be read or
// has a bad line, or a map that would replace a folder, a device or the trace; 1 when the map cannot be
// written. Each error is one line on err.
int RunMap(const MapOptions& options, std::ostream& out, std::ostream& err);

}  // namespace gw
