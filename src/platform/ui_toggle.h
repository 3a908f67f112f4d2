#pragma once

#include <cstdint>
#include <string>

#include "platform/action_list.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/type_info.h"
#include "platform/ui_rect.h"
#include "platform/ui_toggle_group.h"

namespace gw {

// A UI toggle: a switch that is on or off. A click on its object path (from an input track) flips it
// under the same rules as a button's click (see UIButton); a refused click is written to the log at
// debug level with the reason. A change through SetIsOn or a click tells onValueChanged the new state,
// after the toggles of its group that it switched off have told theirs. Scene data and
// SetIsOnWithoutNotify change it quietly.
class UIToggle final : public Component {
  public:
    static void Describe(TypeBuilder<UIToggle>& t);

    bool interactable = true;
    UIRect rect;
    Ref<UIToggleGroup> group;  // empty: it stands alone
    ActionListOf<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    // Within a switched-on group, switching on switches the group's other toggles off, and switching
    // the last one off is refused (it stays on) unless the group allows it.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    // Flips it as a pointer would, in the middle of its rectangle.
    void Click();
    // Why a click at `point` would not flip it, or empty when it would.
    std::string ClickRefusal(Vec2 point) const;
    // Whether a click on its path came to it in this frame, taken or refused.
    bool HeardClickThisFrame() const;

    void OnFrame() override;

  private:
    void Set(bool on, bool notify);
    void LoadIsOn(bool on) { isOn_ = on; }  // scene data: no group rules before the scene is whole
    bool Grouped() const;
    bool AnotherInGroupIsOn() const;

    bool isOn_ = false;
    uint64_t heardFrame_ = 0;  // frames count from 1
};

}  // namespace gw
