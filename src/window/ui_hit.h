#pragma once

#include "platform/math.h"

namespace gw {

class SceneObject;
class UIButton;
class UISlider;
class World;

// What a pointer at a canvas point lands on: the topmost button or slider there, unless a UI group
// that catches clicks (see UIGroup) is drawn over it there. Both null when nothing takes it.
struct UiHit {
    UIButton* button = nullptr;
    UISlider* slider = nullptr;

    static UiHit At(const World& world, Vec2 point);
};

// The alpha an object's UI is drawn with: the product of the switched-on groups on it and around it.
float UiAlpha(const SceneObject& object);

// Whether a slider takes the pointer: it and every group around it are interactable and those groups
// block input.
bool SliderTakesPointer(const UISlider& slider);

}  // namespace gw
