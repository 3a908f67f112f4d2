#pragma once

#include <string>
#include <string_view>

#include "platform/math.h"

namespace gw {

class Component;

// Why a pointer pressed at `point` would not reach a UI element (a button, toggle or slider, named by
// `kind` in the reason), or empty when it would: the element must be switched on and interactable,
// every UI group around it must be interactable and block input, and no group drawn over it may catch
// the press there (see UIGroup). Buttons, toggles and sliders share these rules.
std::string PointerRefusal(const Component& element, std::string_view kind, bool interactable, Vec2 point);

}  // namespace gw
