#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/sprite_renderer.h"
#include "platform/type_info.h"
#include "platform/ui_image.h"

namespace gw {

// Cycles the tint of sprites and UI images through a list of colours without end: a blend to the next
// colour over colorTransitionTime, a hold of colorHoldTime, the next blend. Enabled again, it goes on
// from the colour it had reached.
class SpriteColorAnimator : public Component {
  public:
    static void Describe(TypeBuilder<SpriteColorAnimator>& t);

    int CurrentColorIndex() const { return currentColorIndex; }

    void OnEnabled() override;

  private:
    Routine Epilepsy();
    void Apply(Color color);

    std::vector<Ref<SpriteRenderer>> Sprites;
    std::vector<Ref<UIImage>> Images;
    std::vector<Color> ColorList;
    float colorTransitionTime = 1;  // scaled seconds; 0 or less blends in a single frame
    float colorHoldTime = 0;        // scaled seconds
    int currentColorIndex = 0;      // the colour the next blend starts from
    RoutineHandle currentEpilepsy;
};

}  // namespace gw
