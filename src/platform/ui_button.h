#pragma once

#include "platform/action_list.h"
#include "platform/component.h"
#include "platform/type_info.h"

namespace gw {

// A UI button: a click on its object path (from an input track or a pointer) runs OnClick while the
// button and every UI group around it take clicks.
class UIButton final : public Component {
  public:
    static void Describe(TypeBuilder<UIButton>& t);

    bool interactable = true;
    ActionList OnClick;

    // Clicks it as a pointer would: nothing happens while it takes no clicks.
    void Click();
    bool TakesClicks() const;

    void OnFrame() override;
};

}  // namespace gw
