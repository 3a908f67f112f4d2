/*
 * Switches listed objects, colliders and components off while the player crouches and on
 * otherwise. OnFirstFrame starts a routine that polls the controller, applies the state to all
 * three lists and waits updateTick seconds before the next round.
 */
#include "interaction/disable_objects_when_crouching.h"

namespace gw {

void DisableObjectsWhenCrouching::Describe(TypeBuilder<DisableObjectsWhenCrouching>& t) {
    t.Field("controller", &DisableObjectsWhenCrouching::controller);
    t.Field("objectsToDisableWhileCrouched", &DisableObjectsWhenCrouching::objectsToDisableWhileCrouched);
    t.Field("collidersToDisableWhileCrouched", &DisableObjectsWhenCrouching::collidersToDisableWhileCrouched);
    t.Field("behavioursToDisableWhileCrouched",
            &DisableObjectsWhenCrouching::behavioursToDisableWhileCrouched);
    t.Field("updateTick", &DisableObjectsWhenCrouching::updateTick);
}

void DisableObjectsWhenCrouching::OnFirstFrame() {
    StartRoutine(UpdateObjects());
}

Routine DisableObjectsWhenCrouching::UpdateObjects() {
    while (true) {
        const FirstPersonController* player = controller.Get();
        // With no controller the player counts as standing, so everything is switched on.
        const bool shown = !(player != nullptr && player->isCrouching);
        // Applied every round, not only on a change, so a target that other code switches is set
        // back at the next round.
        for (const Ref<SceneObject>& object : objectsToDisableWhileCrouched)
            if (SceneObject* target = object.Get()) target->SetActive(shown);
        for (const Ref<Collider>& collider : collidersToDisableWhileCrouched)
            if (Collider* target = collider.Get()) target->SetEnabled(shown);
        for (const Ref<Component>& behaviour : behavioursToDisableWhileCrouched)
            if (Component* target = behaviour.Get()) target->SetEnabled(shown);
        // Hands control back to the world; without it the loop would never end. At 0.5, a crouch
        // can show about half a second late, and a shorter one can be missed.
        co_await Wait::Seconds(updateTick);
    }
}

}  // namespace gw
