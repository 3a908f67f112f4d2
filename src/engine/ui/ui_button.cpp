// The UI: groups that fade and switch their elements as one, buttons clicked by object path, text
// labels and canvas rectangles, built on the world's objects alone. Headless, nothing is drawn; the
// drawing order only decides which group catches a click.

#include "platform/ui_button.h"

#include <fmt/format.h>

#include <vector>

#include "engine/ui/ui_drawing_order.h"
#include "platform/scene_object.h"
#include "platform/transform.h"
#include "platform/ui_group.h"
#include "platform/world.h"

namespace gw {

namespace {

// The switched-on UI groups on the object and on its ancestors, nearest first.
template <class F>
void ForEachGroupAround(const SceneObject& object, F visit) {
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        for (const auto& c : t->GetObject().Components()) {
            const auto* group = dynamic_cast<const UIGroup*>(c.get());
            if (group != nullptr && group->IsActiveAndEnabled()) visit(*group);
        }
    }
}

// A group catches a click at a point of its rectangle while it and every group around it block
// input and it shows. Whether it is interactable does not matter: a greyed-out panel still covers.
bool Catches(const UIGroup& group, Vec2 point) {
    if (!group.IsActiveAndEnabled() || !group.rect.Contains(point)) return false;
    bool blocks = true;
    float alpha = 1;
    ForEachGroupAround(group.GetObject(), [&](const UIGroup& g) {
        blocks = blocks && g.blocksInput;
        alpha *= g.Alpha();
    });
    return blocks && alpha > 0;
}

}  // namespace

void UIButton::Describe(TypeBuilder<UIButton>& t) {
    t.Field("interactable", &UIButton::interactable);
    t.Field("rect", &UIButton::rect);
    t.Field("OnClick", &UIButton::OnClick);
    t.Op("Click", &UIButton::Click);
}

std::string UIButton::ClickRefusal(Vec2 point) const {
    if (!IsActiveAndEnabled()) return "the button is switched off";
    if (!interactable) return "the button is not interactable";
    std::string refusal;
    ForEachGroupAround(GetObject(), [&](const UIGroup& g) {
        if (!refusal.empty()) return;
        if (!g.interactable) {
            refusal = fmt::format("the UIGroup on '{}' is not interactable", g.GetObject().Path());
        } else if (!g.blocksInput) {
            refusal = fmt::format("the UIGroup on '{}' does not block input", g.GetObject().Path());
        }
    });
    if (!refusal.empty()) return refusal;

    // The topmost group drawn over the button that catches the click takes it. What lies under the
    // button's own object is part of the button.
    const std::vector<SceneObject*> order = DrawingOrder(GetWorld());
    for (auto it = order.rbegin(); it != order.rend() && *it != &GetObject(); ++it) {
        const SceneObject& object = **it;
        if (object.GetTransform().IsChildOf(GetTransform())) continue;
        for (const auto& c : object.Components()) {
            const auto* group = dynamic_cast<const UIGroup*>(c.get());
            if (group != nullptr && Catches(*group, point))
                return fmt::format("the UIGroup on '{}' is drawn over it there", object.Path());
        }
    }
    return "";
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
