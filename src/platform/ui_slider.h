#pragma once

#include <cstdint>
#include <string>

#include "platform/action_list.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/type_info.h"
#include "platform/ui_rect.h"

namespace gw {

// A UI slider: a value between its minimum and maximum, shown as a bar filled from the left. Changing
// the value through SetValue or a drag tells onValueChanged the new value; scene data and
// SetValueWithoutNotify set it quietly. A drag by object path (from an input track) sets the value as a
// pointer's drag would, under the same rules as a button's click (see UIButton); a refused drag is
// written to the log at debug level with the reason.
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

    // Drags the handle to `value` as a pointer would, from the middle of its rectangle.
    void Drag(float value);
    // Why a drag from `point` would not move it, or empty when it would.
    std::string DragRefusal(Vec2 point) const;
    // Whether a drag on its path came to it in this frame, taken or refused.
    bool HeardDragThisFrame() const;

    void OnFrame() override;

  private:
    float value_ = 0;
    uint64_t heardFrame_ = 0;  // frames count from 1
};

}  // namespace gw
