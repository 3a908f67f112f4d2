#pragma once

#include <string>
#include <string_view>

#include "platform/math.h"

namespace gw {

class Component;
class SceneObject;
class UIGroup;

// Why a pointer pressed at `point` would not reach a UI element (a button, toggle or slider, named by
// `kind` in the reason), or empty when it would: the element must be switched on and interactable,
// every UI group around it must be interactable and block input, and no group drawn over it may catch
// the press there (see UIGroup). Buttons, toggles and sliders share these rules.
std::string PointerRefusal(const Component& element, std::string_view kind, bool interactable, Vec2 point);

// The alpha an object's UI shows with: the product of the switched-on groups on it and around it.
float UIAlphaOf(const SceneObject& object);

// Whether a group catches a press at a point of its rectangle: it and every group around it block input
// and it shows. Whether it is interactable does not matter: a greyed-out panel still covers.
bool CatchesPointer(const UIGroup& group, Vec2 point);

}  // namespace gw
