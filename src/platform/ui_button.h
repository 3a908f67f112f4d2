#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/action_list.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/type_info.h"
#include "platform/ui_rect.h"

namespace gw {

// A UI button. A click on its object path (from an input track) lands in the middle of its rectangle
// and runs OnClick while the button and every UI group around it take clicks and no group drawn over
// it catches the click there (see UIGroup). A refused click is written to the log at debug level
// with the reason, for scene authors.
class UIButton final : public Component {
  public:
    static void Describe(TypeBuilder<UIButton>& t);

    bool interactable = true;
    UIRect rect;
    ActionList OnClick;

    // Clicks it as a pointer would, in the middle of its rectangle.
    void Click();
    // Why a click at `point` would not reach OnClick, or empty when it would.
    std::string ClickRefusal(Vec2 point) const;
    // Whether a click on its path came to it in this frame, taken or refused.
    bool HeardClickThisFrame() const;

    void OnFrame() override;

  private:
    uint64_t heardFrame_ = 0;  // frames count from 1
};

// Whether a click by path names the object at `path`; a leading '/' means from the scene root.
bool ClickNames(std::string_view clicked, std::string_view path);

}  // namespace gw
