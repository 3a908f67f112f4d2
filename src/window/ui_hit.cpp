/*
 * Finds the control under a pointer by walking the drawing order backwards and stopping at the
 * first object that takes the point. ControlRect supplies the placed rectangles and also tells
 * controls from other components. On each object the controls are tried before the groups.
 */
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

// At sets one pointer at most, so the order of the tests does not matter; with none set the result
// is null.
Component* UiHit::Element() const {
    if (button != nullptr) return button;
    if (toggle != nullptr) return toggle;
    return slider;
}

std::optional<UIRect> ControlRect(const Component& element) {
    if (const auto* button = dynamic_cast<const UIButton*>(&element))
        return PlacedRect(element.GetObject(), button->rect);
    if (const auto* toggle = dynamic_cast<const UIToggle*>(&element))
        return PlacedRect(element.GetObject(), toggle->rect);
    if (const auto* slider = dynamic_cast<const UISlider*>(&element))
        return PlacedRect(element.GetObject(), slider->rect);
    return std::nullopt;
}

// Topmost first: the reverse of the drawing order. An element is met before the groups around it, which
// are drawn before it or sit on its own object.
UiHit UiHit::At(const World& world, Vec2 point) {
    const std::vector<SceneObject*> order = DrawingOrder(world);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        for (const auto& c : (*it)->Components()) {
            // A disabled control yields no rectangle, so the pointer passes through to what lies
            // beneath.
            const std::optional<UIRect> rect = c->IsActiveAndEnabled() ? ControlRect(*c) : std::nullopt;
            if (!rect || !rect->Contains(point)) continue;
            // One component cast three ways: the casts that do not fit give null.
            return {.button = dynamic_cast<UIButton*>(c.get()),
                    .toggle = dynamic_cast<UIToggle*>(c.get()),
                    .slider = dynamic_cast<UISlider*>(c.get())};
        }
        // A second pass, so that a group listed before a control on the same object cannot take
        // its press. A catching group ends the search with an empty hit, hiding everything drawn
        // earlier.
        for (const auto& c : (*it)->Components()) {
            if (const auto* group = dynamic_cast<const UIGroup*>(c.get());
                group != nullptr && CatchesPointer(*group, point))
                return {};
        }
    }
    return {};
}

}  // namespace gw
