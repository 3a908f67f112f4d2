#include "minigames/trash_drop_point.h"

#include "minigames/bonkable_npc.h"
#include "minigames/bonkie_controller.h"
#include "platform/scene_object.h"

namespace gw {

void TrashDropPoint::Describe(TypeBuilder<TrashDropPoint>& t) {
    t.Field("trashDropFeedback", &TrashDropPoint::trashDropFeedback);
}

void TrashDropPoint::OnTriggerEntered(Collider& other) {
    // Held in a Ref: eliminating the target may complete the contract, which may change the scene.
    const Ref<BonkieController> hand = other.GetObject().Get<BonkieController>();
    if (!hand) return;
    if (BonkableNPC* held = hand->heldNPC()) {
        held->Eliminate();
        if (hand) hand->DropNPC();
    } else if (hand->CurrentHandState() == BonkieController::BonkieHandState::HoldingTrash) {
        hand->ChangeState(BonkieController::BonkieHandState::HandEmpty);
    } else {
        return;
    }
    if (FeedbackPlayer* feedback = trashDropFeedback.Get()) feedback->PlayFeedbacks();
}

}  // namespace gw
