#pragma once

#include "platform/feedback.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/type_info.h"
#include "platform/ui_group.h"

namespace gw {

// Pulses a UI group's alpha from where it stands to `alpha` and back over `duration` seconds of
// scaled time (linearly, the peak at half time), and leaves it exactly as it found it.
class UIFlashFeedback final : public Feedback {
  public:
    static void Describe(TypeBuilder<UIFlashFeedback>& t);

    Ref<UIGroup> group;
    float alpha = 1;        // the alpha at the peak of the pulse
    float duration = 0.2f;  // seconds there and back [Limit: > 0; otherwise nothing changes]

    void Play() override;
    void Stop() override;
    bool Flashing() const { return flashing_; }

    void OnDisabled() override;

  private:
    Routine Flash();
    void Restore();

    RoutineHandle currentFlash_;
    Ref<UIGroup> flashed_;
    float rest_ = 0;  // the alpha before the pulse
    bool flashing_ = false;
};

}  // namespace gw
