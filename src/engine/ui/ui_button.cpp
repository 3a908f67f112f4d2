#include "platform/ui_button.h"

#include "platform/scene_object.h"
#include "platform/transform.h"
#include "platform/ui_group.h"
#include "platform/world.h"

namespace gw {

void UIButton::Describe(TypeBuilder<UIButton>& t) {
    t.Field("interactable", &UIButton::interactable);
    t.Field("OnClick", &UIButton::OnClick);
    t.Op("Click", &UIButton::Click);
}

bool UIButton::TakesClicks() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    // A hidden group that lets clicks through hides its buttons from the pointer as well.
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent()) {
        for (const auto& c : t->GetObject().Components()) {
            const auto* group = dynamic_cast<const UIGroup*>(c.get());
            if (group == nullptr || !group->IsActiveAndEnabled()) continue;
            if (!group->interactable || (group->Alpha() <= 0 && !group->blocksInput)) return false;
        }
    }
    return true;
}

void UIButton::Click() {
    if (TakesClicks()) OnClick.Invoke();
}

void UIButton::OnFrame() {
    const auto clicks = GetWorld().GetInput().Clicks();
    if (clicks.empty()) return;
    const std::string path = GetObject().Path();
    for (const std::string& clicked : clicks) {
        if (clicked == path || (clicked.starts_with('/') && clicked.substr(1) == path)) Click();
    }
}

}  // namespace gw
