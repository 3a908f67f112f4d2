/*
 * Passes a hit on to the bonkable object that entered the trigger, then disables the collider,
 * which nothing here enables again.
 */
#include "minigames/bonker.h"

#include "minigames/i_bonkable.h"
#include "platform/scene_object.h"

namespace gw {

void Bonker::Describe(TypeBuilder<Bonker>& t) {
    t.Group("Components");
    t.Field("bonkieController", &Bonker::bonkieController);
    t.Field("audioSource", &Bonker::audioSource);
    t.Group("Audio");
    t.Field("randomBonkSounds", &Bonker::randomBonkSounds);
}

void Bonker::OnCreate() {
    bonkCollider = Get<Collider>();
}

void Bonker::OnTriggerEntered(Collider& other) {
    if (other.isTrigger) return;
    IBonkable* target = other.GetObject().Get<IBonkable>();
    if (target == nullptr) return;
    target->GetBonked(bonkieController);
    if (SoundSource* source = audioSource.Get()) source->PlayRandomOneShot(randomBonkSounds);
    // Reached only after a bonkable was hit, so touching a trigger or any other object leaves the
    // volume on for the rest of the swing.
    if (Collider* own = bonkCollider.Get()) own->SetEnabled(false);
}

}  // namespace gw
