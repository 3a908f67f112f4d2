#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/math.h"
#include "platform/scene_object.h"
#include "platform/ui_button.h"
#include "platform/world.h"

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

// Whether a click reaches the element, given its refusal (empty when it would); when it does not, the log
// says why at debug level, naming the element's type.
bool ClickReaches(const Component& element, std::string_view type, const std::string& refusal);

// Runs `click` once for each click by path in this frame that names the element's object, noting in
// `heardFrame` the frame it heard one in.
template <class F>
void TakeClicksByPath(const Component& element, uint64_t& heardFrame, F click) {
    const auto clicks = element.GetWorld().GetInput().Clicks();
    if (clicks.empty()) return;
    const std::string path = element.GetObject().Path();
    for (const std::string& clicked : clicks) {
        if (!ClickNames(clicked, path)) continue;
        heardFrame = element.GetWorld().GetTime().frameCount;
        click();
    }
}

}  // namespace gw
