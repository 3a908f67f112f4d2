// The UI: groups that fade and switch their elements as one, buttons clicked by object path, text
// labels and canvas rectangles, built on the world's objects alone. Headless, nothing is drawn; the
// drawing order only decides which group catches a click.

#include "platform/ui_button.h"

#include <fmt/format.h>

#include "engine/ui/ui_pointer_rules.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace gw {

void UIButton::Describe(TypeBuilder<UIButton>& t) {
    t.Field("interactable", &UIButton::interactable);
    t.Field("rect", &UIButton::rect);
    t.Field("OnClick", &UIButton::OnClick);
    t.Op("Click", &UIButton::Click);
}

std::string UIButton::ClickRefusal(Vec2 point) const {
    return PointerRefusal(*this, "button", interactable, point);
}

void UIButton::Click() {
    const std::string refusal = ClickRefusal(rect.Center());
    if (refusal.empty()) {
        OnClick.Invoke();
    } else {
        GetWorld().GetLog().Debug(
            fmt::format("UIButton on '{}' refuses a click: {}", GetObject().Path(), refusal));
    }
}

bool UIButton::HeardClickThisFrame() const {
    return heardFrame_ == GetWorld().GetTime().frameCount;
}

void UIButton::OnFrame() {
    const auto clicks = GetWorld().GetInput().Clicks();
    if (clicks.empty()) return;
    const std::string path = GetObject().Path();
    for (const std::string& clicked : clicks) {
        if (!ClickNames(clicked, path)) continue;
        heardFrame_ = GetWorld().GetTime().frameCount;
        Click();
    }
}

bool ClickNames(std::string_view clicked, std::string_view path) {
    if (clicked.starts_with('/')) clicked.remove_prefix(1);
    return clicked == path;
}

}  // namespace gw
