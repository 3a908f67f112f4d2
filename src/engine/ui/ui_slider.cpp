#include "platform/ui_slider.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/scene_object.h"
#include "platform/world.h"

namespace gw {

void UISlider::Describe(TypeBuilder<UISlider>& t) {
    t.Field("minValue", &UISlider::minValue);
    t.Field("maxValue", &UISlider::maxValue);
    t.Property("value", &UISlider::GetValue, &UISlider::SetValueWithoutNotify);
    t.Field("interactable", &UISlider::interactable);
    t.Field("rect", &UISlider::rect);
    t.Field("onValueChanged", &UISlider::onValueChanged);
    t.Op("SetValue", &UISlider::SetValue, {Arg("value")});
}

float UISlider::GetValue() const {
    return std::clamp(value_, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

float UISlider::NormalizedValue() const {
    if (minValue == maxValue) return 0;
    return (GetValue() - minValue) / (maxValue - minValue);
}

void UISlider::SetValue(float value) {
    const float before = GetValue();
    SetValueWithoutNotify(value);
    if (GetValue() != before) onValueChanged.Invoke(GetValue());
}

void UISlider::SetValueWithoutNotify(float value) {
    if (std::isnan(value)) {
        GetWorld().GetLog().Warning(
            fmt::format("UISlider on '{}' refuses a value that is not a number", GetObject().Path()));
        return;
    }
    value_ = value;
}

}  // namespace gw
