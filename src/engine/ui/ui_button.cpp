// The UI: groups that fade and switch their elements as one, buttons clicked by object path, text
// labels and canvas rectangles, built on the world's objects alone. Headless, nothing is drawn; the
// drawing order only decides which group catches a click.

#include "platform/ui_button.h"

#include <fmt/format.h>

#include "engine/ui/ui_placement.h"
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
    if (ClickReaches(*this, "UIButton", ClickRefusal(PlacedRect(GetObject(), rect).Center())))
        OnClick.Invoke();
}

bool UIButton::HeardClickThisFrame() const {
    return heardFrame_ == GetWorld().GetTime().frameCount;
}

void UIButton::OnFrame() {
    TakeClicksByPath(*this, heardFrame_, [this] { Click(); });
}

bool ClickNames(std::string_view clicked, std::string_view path) {
    if (clicked.starts_with('/')) clicked.remove_prefix(1);
    return clicked == path;
}

}  // namespace gw
