#include "window/ui_hit.h"

#include <vector>

#include "engine/ui/ui_drawing_order.h"
#include "engine/ui/ui_placement.h"
#include "engine/ui/ui_pointer_rules.h"
#include "platform/scene_object.h"
#include "platform/ui_button.h"
#include "platform/ui_group.h"
#include "platform/ui_slider.h"
#include "platform/ui_toggle.h"
#include "platform/world.h"

namespace gw {

Component* UiHit::Element() const {
    if (button != nullptr) return button;
    if (toggle != nullptr) return toggle;
    return slider;
}

// Topmost first: the reverse of the drawing order. An element is met before the groups around it, which
// are drawn before it or sit on its own object.
UiHit UiHit::At(const World& world, Vec2 point) {
    const std::vector<SceneObject*> order = DrawingOrder(world);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        for (const auto& c : (*it)->Components()) {
            if (!c->IsActiveAndEnabled()) continue;
            if (auto* button = dynamic_cast<UIButton*>(c.get());
                button != nullptr && PlacedRect(**it, button->rect).Contains(point))
                return {.button = button};
            if (auto* toggle = dynamic_cast<UIToggle*>(c.get());
                toggle != nullptr && PlacedRect(**it, toggle->rect).Contains(point))
                return {.toggle = toggle};
            if (auto* slider = dynamic_cast<UISlider*>(c.get());
                slider != nullptr && PlacedRect(**it, slider->rect).Contains(point))
                return {.slider = slider};
        }
        for (const auto& c : (*it)->Components()) {
            if (const auto* group = dynamic_cast<const UIGroup*>(c.get());
                group != nullptr && CatchesPointer(*group, point))
                return {};
        }
    }
    return {};
}

}  // namespace gw
