#pragma once

#include <map>
#include <optional>
#include <ostream>

#include "app/frame_driver.h"
#include "app/run_options.h"
#include "engine/files/game_config.h"
#include "engine/files/input_track.h"

namespace gw {

// What plays the player besides the scene: one input track, or a track for each scene of a chain
// (by build index).
struct RunInputs {
    std::optional<InputTrack> track;
    std::optional<std::map<int, InputTrack>> sceneTracks;
};

// Plays the scene in a world of its own, with every service of a run, into the given trace and log
// (either may be null), its frames stepped by the driver, and prints its story to out and its summary
// to err: 0 when the run ends, 1 when it breaks off, 2 when the scene does not load. A run that ends
// without its level's navigation mesh or its next scene played something else: that sets levelFailed.
// The world is gone when this returns, with all it wrote.
int PlayWorld(const RunOptions& options, const GameConfig& game, RunInputs inputs, FrameDriver& driver,
              std::ostream* trace, std::ostream* log, std::ostream& out, std::ostream& err,
              bool& levelFailed);

}  // namespace gw
