#pragma once

#include <string>

#include "app/run_story.h"

namespace gw {

// The lines a run ends with on stderr.

// How a run's game time compared with the real time it took ("12 times faster than real time").
std::string Pace(double simulated, double real);
// What the run's story came to: sightings, flights, hides, police, and what of notes, deaths, talks,
// codes and scene loads happened.
std::string StoryLine(const RunStory& story);
// Why a run that played to its end failed all the same; empty when nothing failed.
std::string LevelFailure(int failedMeshes, int failedLoads);

}  // namespace gw
