/*
 * Survey sorts an NPC's components into two lists of references, and the queries read only those
 * lists, so a component added later goes unnoticed until the next Survey.
 */
#include "report/npc_activity.h"

#include "behaviours/ai_behaviour.h"
#include "behaviours/ai_mace.h"
#include "platform/scene_object.h"

namespace gw {

void NpcActivity::Survey(const SceneObject& npc) {
    maces_.clear();
    behaviours_.clear();
    for (const auto& component : npc.Components()) {
        if (auto* mace = dynamic_cast<AIMace*>(component.get())) maces_.emplace_back(mace);
        // Tested separately from the mace, so a component of both types lands in both lists.
        if (auto* behaviour = dynamic_cast<AIBehaviour*>(component.get()))
            behaviours_.emplace_back(behaviour);
    }
}

std::string_view NpcActivity::Current() const {
    for (const Ref<AIMace>& ref : maces_) {
        if (const AIMace* mace = ref.Get()) {
            if (mace->usingMace()) return "spraying";
            // Only the first mace that still exists is asked; later ones are ignored.
            break;
        }
    }
    for (const Ref<AIBehaviour>& ref : behaviours_) {
        const AIBehaviour* behaviour = ref.Get();
        if (behaviour == nullptr || !behaviour->IsActiveAndEnabled()) continue;
        if (const std::string_view activity = behaviour->Activity(); activity != "calm") return activity;
    }
    return "calm";
}

// Unlike Current, this also counts behaviours that are switched off.
bool NpcActivity::CalledThePolice() const {
    for (const Ref<AIBehaviour>& ref : behaviours_) {
        if (const AIBehaviour* behaviour = ref.Get(); behaviour != nullptr && behaviour->PoliceCalled())
            return true;
    }
    return false;
}

std::string_view NpcActivityOf(const SceneObject& npc) {
    NpcActivity activity;
    activity.Survey(npc);
    // The view may outlive the local object, since it points at the behaviours' words or a
    // literal.
    return activity.Current();
}

}  // namespace gw
