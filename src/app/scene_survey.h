#pragma once

#include <vector>

#include "engine/trace/trace_records.h"

namespace gw {

class World;

// What a run's map shows of a scene beside its level, as the scene loads: its trigger volumes where they
// are, and its props, each by the kind of marker it gets. Both take the objects of the loaded scene copy
// with this handle, in the world's order.
std::vector<TraceTrigger> SurveyTriggers(const World& world, int sceneHandle);
std::vector<TraceProp> SurveyProps(const World& world, int sceneHandle);

}  // namespace gw
