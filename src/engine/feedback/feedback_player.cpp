// Feedback: players that play a set of effects at once, each effect a component beside the player
// (camera shake, UI flash, sound); the effects that last run as the world's timed routines.

#include "platform/feedback_player.h"

#include "platform/feedback.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace gw {

void FeedbackPlayer::Describe(TypeBuilder<FeedbackPlayer>& t) {
    t.Op("PlayFeedbacks", &FeedbackPlayer::PlayFeedbacks);
    t.Op("StopFeedbacks", &FeedbackPlayer::StopFeedbacks);
}

void FeedbackPlayer::PlayFeedbacks() {
    if (!IsActiveAndEnabled()) return;
    ++playCount_;
    lastPlayTime_ = GetWorld().GetTime().now;
    for (Feedback* feedback : GetObject().GetAllInChildren<Feedback>()) {
        if (feedback->Enabled()) feedback->Play();
    }
}

void FeedbackPlayer::StopFeedbacks() {
    for (Feedback* feedback : GetObject().GetAllInChildren<Feedback>(true))
        feedback->Stop();
}

}  // namespace gw
