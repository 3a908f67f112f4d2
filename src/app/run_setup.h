#pragma once

#include <ostream>

#include "app/frame_driver.h"
#include "app/run_options.h"

namespace gw {

// A run of a scene, as sim and play make it: the options, the game file, the input tracks and every
// output checked before anything runs; then the world, its frames stepped by the driver; then the log,
// the trace and the maps written. 0 when the run ends; 1 when it fails, the driver cannot open, or an
// output was lost; 2 for bad options or files, or an output that would replace a folder, a device or a
// file the run reads.
int RunScene(const RunOptions& options, FrameDriver& driver, std::ostream& out, std::ostream& err);

}  // namespace gw
