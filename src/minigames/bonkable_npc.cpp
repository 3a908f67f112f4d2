/*
 * Turns a hammer hit into one of two outcomes. Unless the NPC is already eliminated, GetBonked
 * first withdraws its police call if configured, then either hands the NPC to the hand and hides
 * it, or calls Eliminate and sets the death animation.
 */
#include "minigames/bonkable_npc.h"

#include "behaviours/police_manager.h"
#include "minigames/bonkie_controller.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace gw {

void BonkableNPC::Describe(TypeBuilder<BonkableNPC>& t) {
    t.Implements<IBonkable>();
    t.Field("eliminated", &BonkableNPC::eliminated_);
    t.Field("eliminatedLayer", &BonkableNPC::eliminatedLayer).Range(0, 31);
    t.Field("cancelPoliceOnBonk", &BonkableNPC::cancelPoliceOnBonk);
    t.Field("EliminatedEvent", &BonkableNPC::EliminatedEvent);
    t.Field("showDebugLogs", &BonkableNPC::showDebugLogs);
    t.Op("Eliminate", &BonkableNPC::Eliminate);
}

void BonkableNPC::OnCreate() {
    animator = GetInChildren<Animator>();
    getTrashed = false;
}

void BonkableNPC::GetBonked(Ref<BonkieController> bonkieController) {
    if (eliminated_) return;
    if (cancelPoliceOnBonk) {
        if (PoliceManager* police = PoliceManager::Instance(GetWorld()).Get()) {
            police->CancelPoliceCall(GetObject(), false);
        } else {
            GetWorld().GetLog().Warning(Name() + " found no police manager to withdraw its call from.");
        }
    }
    GetWorld().GetLog().Info(Name() + " got bonked.");
    // A marked target that is hit without a valid hand falls through and is eliminated on the
    // spot.
    if (BonkieController* hand = bonkieController.Get(); hand != nullptr && getTrashed) {
        hand->PickUpNPC(*this);
        // Hidden but not yet eliminated: eliminated_ stays false and no subscriber is told until
        // Eliminate is called.
        GetObject().SetActive(false);
        return;
    }
    Eliminate();
    if (Animator* anim = animator.Get()) anim->SetBool("Dead", true);
}

void BonkableNPC::Eliminate() {
    // Must precede the notifications, because BonkQuestTracker reads this flag for its count while
    // OnEliminated is being raised.
    eliminated_ = true;
    GetObject().SetLayer(eliminatedLayer);
    if (showDebugLogs) GetWorld().GetLog().Info(Name() + " was eliminated.");
    OnEliminated.Raise();
    EliminatedEvent.Invoke();
}

}  // namespace gw
