#include "window/ui_hit.h"

#include <vector>

#include "engine/ui/ui_drawing_order.h"
#include "platform/scene_object.h"
#include "platform/transform.h"
#include "platform/ui_button.h"
#include "platform/ui_group.h"
#include "platform/ui_slider.h"
#include "platform/world.h"

namespace gw {

namespace {

template <class F>
void ForEachGroupAround(const SceneObject& object, F visit) {
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        for (const auto& c : t->GetObject().Components()) {
            const auto* group = dynamic_cast<const UIGroup*>(c.get());
            if (group != nullptr && group->IsActiveAndEnabled()) visit(*group);
        }
    }
}

bool Catches(const UIGroup& group, Vec2 point) {
    if (!group.IsActiveAndEnabled() || !group.rect.Contains(point)) return false;
    bool blocks = true;
    ForEachGroupAround(group.GetObject(), [&](const UIGroup& g) { blocks = blocks && g.blocksInput; });
    return blocks && UiAlpha(group.GetObject()) > 0;
}

}  // namespace

float UiAlpha(const SceneObject& object) {
    float alpha = 1;
    ForEachGroupAround(object, [&](const UIGroup& g) { alpha *= g.Alpha(); });
    return alpha;
}

bool SliderTakesPointer(const UISlider& slider) {
    bool takes = slider.IsActiveAndEnabled() && slider.interactable;
    ForEachGroupAround(slider.GetObject(),
                       [&](const UIGroup& g) { takes = takes && g.interactable && g.blocksInput; });
    return takes;
}

// Topmost first: the reverse of the drawing order. An element is met before the groups around it, which
// are drawn before it or sit on its own object.
UiHit UiHit::At(const World& world, Vec2 point) {
    const std::vector<SceneObject*> order = DrawingOrder(world);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        for (const auto& c : (*it)->Components()) {
            if (!c->IsActiveAndEnabled()) continue;
            if (auto* button = dynamic_cast<UIButton*>(c.get());
                button != nullptr && button->rect.Contains(point))
                return {button, nullptr};
            if (auto* slider = dynamic_cast<UISlider*>(c.get());
                slider != nullptr && slider->rect.Contains(point))
                return {nullptr, slider};
        }
        for (const auto& c : (*it)->Components()) {
            if (const auto* group = dynamic_cast<const UIGroup*>(c.get());
                group != nullptr && Catches(*group, point))
                return {};
        }
    }
    return {};
}

}  // namespace gw
