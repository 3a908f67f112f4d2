#pragma once

#include "platform/component.h"
#include "platform/type_info.h"

namespace gw {

// A ready-made combination of effects played together on request: every enabled Feedback on its
// object and its active descendants, in their order. Scene data lists the effects as components:
//
//   components:
//     - type: FeedbackPlayer
//     - {type: CameraShakeFeedback, duration: 0.4, amplitude: 0.15}
//     - {type: UIFlashFeedback, group: Canvas/Flash, alpha: 0.8, duration: 0.3}
class FeedbackPlayer final : public Component {
  public:
    static void Describe(TypeBuilder<FeedbackPlayer>& t);

    // Refused silently while the player is switched off or its object is inactive.
    void PlayFeedbacks();
    void StopFeedbacks();

    int PlayCount() const { return playCount_; }
    float LastPlayTime() const { return lastPlayTime_; }  // scaled time of the last play; 0 before any

  private:
    int playCount_ = 0;
    float lastPlayTime_ = 0;
};

}  // namespace gw
