#pragma once

#include <optional>

#include "platform/math.h"
#include "platform/ui_rect.h"

namespace gw {

class Component;
class UIButton;
class UISlider;
class UIToggle;
class World;

// What a pointer at a canvas point lands on: the topmost button, toggle or slider there, unless a UI
// group that catches presses (see UIGroup) is drawn over it there. All null when nothing takes it.
struct UiHit {
    UIButton* button = nullptr;
    UIToggle* toggle = nullptr;
    UISlider* slider = nullptr;

    Component* Element() const;
    static UiHit At(const World& world, Vec2 point);
};

// Where a button, toggle or slider lies on the canvas, as the game places it; none for any other
// component.
std::optional<UIRect> ControlRect(const Component& element);

}  // namespace gw
