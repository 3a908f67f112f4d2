/*
 * Keeps a number that changes at once and a label that follows later: a change restarts the
 * animation, and the text stays old until UpdateTextDisplay runs, on the first frame or as a
 * registered operation.
 */
#include "navigation/ai_progress_meter.h"

#include <string>

namespace gw {

void AIProgressMeter::Describe(TypeBuilder<AIProgressMeter>& t) {
    t.Field("progressNumberText", &AIProgressMeter::progressNumberText);
    t.Field("animationPlayer", &AIProgressMeter::animationPlayer);
    t.Field("startingProgressNumber", &AIProgressMeter::startingProgressNumber);
    t.Op("SetProgressNumber", &AIProgressMeter::SetProgressNumber, {Arg("value")});
    t.Op("IncrementProgressNumber", &AIProgressMeter::IncrementProgressNumber, {Arg("positive", true)});
    t.Op("UpdateTextDisplay", &AIProgressMeter::UpdateTextDisplay);
}

void AIProgressMeter::OnFirstFrame() {
    // Assigned directly rather than through SetProgressNumber, so the starting value plays no
    // animation.
    currentProgressNumber = startingProgressNumber;
    UpdateTextDisplay();
}

void AIProgressMeter::SetProgressNumber(int value) {
    if (value == currentProgressNumber) return;
    currentProgressNumber = value;
    if (AnimationPlayer* player = animationPlayer.Get()) {
        if (player->IsPlaying()) player->Stop();
        player->Play();
    }
}

void AIProgressMeter::IncrementProgressNumber(bool positive) {
    // No lower bound applies: from 0, a call with false gives -1.
    SetProgressNumber(positive ? currentProgressNumber + 1 : currentProgressNumber - 1);
}

void AIProgressMeter::UpdateTextDisplay() {
    if (TextLabel* label = progressNumberText.Get()) label->SetText(std::to_string(currentProgressNumber));
}

}  // namespace gw
