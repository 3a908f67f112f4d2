#pragma once

#include <ostream>

#include "app/run_options.h"

namespace gw {

struct SimOptions : RunOptions {
    bool progress = false;  // a progress bar on err for runs longer than a second (a terminal)
};

// grimwalk sim: runs a scene of the game headless for a fixed number of frames, printing the game's
// log to out and a one-line summary to err. A run with tracks prints each scene's story under its name,
// at most a screen of it, and a table of the scenes reached. 0 when the run ends; 1 when it fails or an
// output (trace, log, map) was lost; 2 for bad options or files, or an output that would replace a folder, a
// device or a file the run reads.
int RunSim(const SimOptions& options, std::ostream& out, std::ostream& err);

}  // namespace gw
