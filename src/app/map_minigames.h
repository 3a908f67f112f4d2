#pragma once

#include <string>

#include "app/run_trace.h"

namespace gw {

// The words for a minigame's event on the map and in its legend: "Ada eliminated", "Bo arrives",
// "Bo served: dishScore 24".
std::string MinigameEventText(const RunTrace::Event& event);

}  // namespace gw
