#pragma once

#include <string_view>

namespace gw {

class World;

// Writes to the log at debug level why a click by path that no button heard in this frame went
// nowhere: no object at that path has a UIButton or UIToggle, or they are switched off. Call it after the
// frame's per-frame steps, when the buttons have heard their clicks.
void LogUnheardClick(World& world, std::string_view clicked);
// The same for a drag by path that no slider heard.
void LogUnheardDrag(World& world, std::string_view dragged);

}  // namespace gw
