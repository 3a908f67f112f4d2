#pragma once

#include <string_view>

namespace gw {

class SceneObject;

// What an NPC is doing, as runs trace it and a window tints it: "spraying" while it uses its mace, else
// the activity of its first switched-on behaviour that is not calm, else "calm".
std::string_view NpcActivity(const SceneObject& npc);

}  // namespace gw
