#pragma once

#include "platform/animation_player.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/text_label.h"
#include "platform/type_info.h"

namespace gw {

// Shows a whole number in a label and plays an animation each time the number changes; the label
// is rewritten only on UpdateTextDisplay, so the animation can choose the moment.
class AIProgressMeter : public Component {
  public:
    static void Describe(TypeBuilder<AIProgressMeter>& t);

    void SetProgressNumber(int value);
    void IncrementProgressNumber(bool positive = true);
    void UpdateTextDisplay();

    Ref<TextLabel> progressNumberText;
    Ref<AnimationPlayer> animationPlayer;
    int startingProgressNumber = 3;

  protected:
    void OnFirstFrame() override;

    int currentProgressNumber = 0;
};

}  // namespace gw
