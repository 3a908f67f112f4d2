#pragma once

#include "platform/collider.h"
#include "platform/component.h"
#include "platform/feedback_player.h"
#include "platform/ref.h"
#include "platform/type_info.h"

namespace gw {

// A trigger volume where the bonk hand throws its trash away: a carried target is eliminated there and
// the hand empties.
class TrashDropPoint : public Component {
  public:
    static void Describe(TypeBuilder<TrashDropPoint>& t);

    Ref<FeedbackPlayer> trashDropFeedback;

  protected:
    void OnTriggerEntered(Collider& other) override;
};

}  // namespace gw
