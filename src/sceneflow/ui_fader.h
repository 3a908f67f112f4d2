#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/type_info.h"
#include "platform/ui_group.h"

namespace gw {

// Shows and hides the UI group on its object, at once or by fading over scaled time, and makes the
// group block input exactly while it is (becoming) visible.
class UIFader : public Component {
  public:
    static void Describe(TypeBuilder<UIFader>& t);

    bool startVisible = false;
    float fadeInTime = 1;   // scaled seconds
    float fadeOutTime = 1;  // scaled seconds

    void SetVisible(bool newVisible);
    void FadeIn(bool fadeIn);
    void ToggleFade();
    bool Visible() const { return visible; }

    void OnCreate() override;
    void OnFirstFrame() override;

  protected:
    Routine Fade(bool fadeIn);

    bool visible = false;
    RoutineHandle currentFade;
    Ref<UIGroup> group;
};

}  // namespace gw
