#pragma once

#include <string_view>
#include <vector>

#include "platform/ref.h"

namespace gw {

class AIBehaviour;
class AIMace;
class SceneObject;

// What an NPC is doing (and whether it has called the police), as runs trace it and a window tints it:
// "spraying" while it uses its mace, else the activity of its first switched-on behaviour that is not calm,
// else "calm". It keeps the NPC's sprays and behaviours as of its last survey, so that asking every frame
// follows no casts.
class NpcActivity {
  public:
    void Survey(const SceneObject& npc);  // lists what the object has now
    std::string_view Current() const;     // the behaviours' own words, which live as long as the program
    bool CalledThePolice() const;         // one of its behaviours has

  private:
    std::vector<Ref<AIMace>> maces_;  // in the object's order; a destroyed one's reference reads empty
    std::vector<Ref<AIBehaviour>> behaviours_;
};

// Surveys and asks once, for a view that meets an NPC now and then.
std::string_view NpcActivityOf(const SceneObject& npc);

}  // namespace gw
