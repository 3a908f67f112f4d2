/*
 * Holds a number between two bounds and changes it from code or from the frame's drag input. The
 * number is stored as given and clamped at each read, so the bounds may be written before or after
 * it. OnFrame hands drags that name this object to Drag, which asks the pointer rules and then
 * uses SetValue, the path that calls onValueChanged.
 */
#include "platform/ui_slider.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_placement.h"
#include "engine/ui/ui_pointer_rules.h"
#include "platform/scene_object.h"
#include "platform/ui_button.h"
#include "platform/world.h"

namespace gw {

void UISlider::Describe(TypeBuilder<UISlider>& t) {
    t.Traced();  // values show in run traces
    t.Field("minValue", &UISlider::minValue);
    t.Field("maxValue", &UISlider::maxValue);
    t.Property("value", &UISlider::GetValue, &UISlider::SetValueWithoutNotify);
    t.Field("interactable", &UISlider::interactable);
    t.Field("rect", &UISlider::rect);
    t.Field("onValueChanged", &UISlider::onValueChanged);
    t.Op("SetValue", &UISlider::SetValue, {Arg("value")});
    t.Op("Drag", &UISlider::Drag, {Arg("value")});
}

float UISlider::GetValue() const {
    // std::clamp needs its low bound first, so bounds given in reverse are sorted here.
    return std::clamp(value_, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

float UISlider::NormalizedValue() const {
    // Equal bounds would divide by zero. Reversed ones work: from 10 to 0, a value of 8 gives (8 -
    // 10) / (0 - 10) = 0.2.
    if (minValue == maxValue) return 0;
    return (GetValue() - minValue) / (maxValue - minValue);
}

void UISlider::SetValue(float value) {
    const float before = GetValue();
    SetValueWithoutNotify(value);
    // Clamped values are compared: on a 0 to 1 slider at 1, SetValue(5) stores 5 but calls
    // nothing.
    if (GetValue() != before) onValueChanged.Invoke(GetValue());
}

void UISlider::SetValueWithoutNotify(float value) {
    // A stored NaN would pass through the clamp and differ even from itself, so SetValue would
    // report a change every time.
    if (std::isnan(value)) {
        GetWorld().GetLog().Warning(
            fmt::format("UISlider on '{}' refuses a value that is not a number", GetObject().Path()));
        return;
    }
    value_ = value;
}

std::string UISlider::DragRefusal(Vec2 point) const {
    return PointerRefusal(*this, "slider", interactable, point);
}

void UISlider::Drag(float value) {
    const std::string refusal = DragRefusal(PlacedRect(GetObject(), rect).Center());
    if (refusal.empty()) {
        SetValue(value);
    } else {
        GetWorld().GetLog().Debug(
            fmt::format("UISlider on '{}' refuses a drag: {}", GetObject().Path(), refusal));
    }
}

bool UISlider::HeardDragThisFrame() const {
    return heardFrame_ == GetWorld().GetTime().frameCount;
}

void UISlider::OnFrame() {
    const auto drags = GetWorld().GetInput().SliderDrags();
    if (drags.empty()) return;
    const std::string path = GetObject().Path();
    for (const TouchInput::SliderDrag& drag : drags) {
        if (!ClickNames(drag.path, path)) continue;
        // Marked before Drag runs, so a refused drag also counts as heard.
        heardFrame_ = GetWorld().GetTime().frameCount;
        Drag(drag.value);
    }
}

}  // namespace gw
