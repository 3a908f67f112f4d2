#pragma once

#include <string_view>

namespace gw {

class World;

// Writes to the log at debug level why a click by path that no button heard in this frame went
// nowhere: no object at that path has a UIButton, or its buttons are switched off. Call it after the
// frame's per-frame steps, when the buttons have heard their clicks.
void LogUnheardClick(World& world, std::string_view clicked);

}  // namespace gw
