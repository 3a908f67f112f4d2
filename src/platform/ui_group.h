#pragma once

#include "platform/component.h"
#include "platform/type_info.h"

namespace gw {

// A group of UI elements faded and switched as one: its alpha multiplies theirs, and while it is
// not interactable (or fully transparent and not blocking input) its buttons take no clicks.
class UIGroup final : public Component {
  public:
    static void Describe(TypeBuilder<UIGroup>& t);

    bool interactable = true;  // its buttons, toggles and sliders respond
    bool blocksInput = true;   // it catches clicks meant for what lies beneath

    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);  // clamped to 0..1; NaN is 0

  private:
    float alpha_ = 1;
};

}  // namespace gw
