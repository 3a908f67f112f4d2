#pragma once

#include "platform/component.h"
#include "platform/type_info.h"
#include "platform/ui_rect.h"

namespace gw {

// A group of UI elements faded and switched as one: its alpha multiplies theirs. Its buttons take clicks
// only while it is interactable and blocks input. While it blocks input and shows (alpha above 0, its
// own and that of the groups around it), its rectangle catches clicks meant for buttons drawn before
// it; the UI draws objects depth first, root by root in the order they were made (scene by scene as
// loaded, in file order), each over the ones before.
class UIGroup final : public Component {
  public:
    static void Describe(TypeBuilder<UIGroup>& t);

    bool interactable = true;  // its buttons, toggles and sliders respond
    bool blocksInput = true;   // it takes clicks: for its buttons, and from what lies beneath
    UIRect rect;

    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);  // clamped to 0..1; NaN is 0

  private:
    float alpha_ = 1;
};

}  // namespace gw
