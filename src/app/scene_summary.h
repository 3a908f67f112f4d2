#pragma once

#include <string>
#include <vector>

#include "app/run_story.h"
#include "app/scene_track_chain.h"

namespace gw {

// One scene's line of a chained run's summary.
struct SceneRow {
    std::string scene;
    double seconds = 0;    // game seconds spent in it
    std::string happened;  // the run story's counts while it was active
    std::string ending;    // the scene change, the police, a death, the track ending, the game quitting, the
                           // time running out
};

// The rows of a run's visits, the last one ending at `end` (game seconds) with the story as it ended,
// because the game quit or else because the run's time ran out.
std::vector<SceneRow> SceneRows(const std::vector<SceneTrackChain::Visit>& visits, const RunStory& story,
                                double end, bool quit);
// The rows as a table under a header line, the columns as wide as their widest cell.
std::string SceneTable(const std::vector<SceneRow>& rows);

}  // namespace gw
