/*
 * Asks the mace first, then the behaviours in component order; the first answer other than calm
 * wins.
 */
#include "app/npc_activity.h"

#include "behaviours/ai_behaviour.h"
#include "behaviours/ai_mace.h"
#include "platform/scene_object.h"

namespace gw {

std::string_view NpcActivity(const SceneObject& npc) {
    if (const AIMace* mace = npc.Get<AIMace>(); mace != nullptr && mace->usingMace()) return "spraying";
    for (const auto& component : npc.Components()) {
        const auto* behaviour = dynamic_cast<const AIBehaviour*>(component.get());
        // Components that are no AIBehaviour come out of the cast as null and are passed over.
        if (behaviour == nullptr || !behaviour->IsActiveAndEnabled()) continue;
        if (const std::string_view activity = behaviour->Activity(); activity != "calm") return activity;
    }
    return "calm";
}

}  // namespace gw
