#pragma once

#include "platform/action_list.h"
#include "platform/component.h"
#include "platform/type_info.h"
#include "platform/ui_rect.h"

namespace gw {

// A UI slider: a value between its minimum and maximum, shown as a bar filled from the left. Changing
// the value through SetValue tells onValueChanged the new value; scene data and SetValueWithoutNotify
// set it quietly.
class UISlider final : public Component {
  public:
    static void Describe(TypeBuilder<UISlider>& t);

    float minValue = 0;
    float maxValue = 1;
    bool interactable = true;
    UIRect rect;
    ActionListOf<float> onValueChanged;

    // Within the bounds whichever way round they are given, also after the bounds change.
    float GetValue() const;
    // Where the value lies between the minimum (0) and the maximum (1); 0 when they are equal.
    float NormalizedValue() const;
    void SetValue(float value);  // NaN is refused with a warning
    void SetValueWithoutNotify(float value);

  private:
    float value_ = 0;
};

}  // namespace gw
