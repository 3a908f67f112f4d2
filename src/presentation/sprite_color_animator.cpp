#include "presentation/sprite_color_animator.h"

#include <cmath>

#include "platform/world.h"

namespace gw {

void SpriteColorAnimator::Describe(TypeBuilder<SpriteColorAnimator>& t) {
    t.Field("Sprites", &SpriteColorAnimator::Sprites);
    t.Field("Images", &SpriteColorAnimator::Images);
    t.Field("ColorList", &SpriteColorAnimator::ColorList);
    t.Field("colorTransitionTime", &SpriteColorAnimator::colorTransitionTime);
    t.Field("colorHoldTime", &SpriteColorAnimator::colorHoldTime);
}

// Through its slot: routines outlive a disabled component, and two cycles would fight over the tint.
void SpriteColorAnimator::OnEnabled() {
    if (ColorList.size() < 2) {
        GetWorld().GetLog().Info(Name() + " doesn't have enough colors to animate, dummy.");
        return;
    }
    RunRoutine(currentEpilepsy, Epilepsy());
}

void SpriteColorAnimator::Apply(Color color) {
    for (const Ref<SpriteRenderer>& sprite : Sprites) {
        if (SpriteRenderer* s = sprite.Get()) s->color = color;
    }
    for (const Ref<UIImage>& image : Images) {
        if (UIImage* i = image.Get()) i->color = color;
    }
}

Routine SpriteColorAnimator::Epilepsy() {
    while (true) {
        const int count = int(ColorList.size());
        const int next = currentColorIndex + 1 < count ? currentColorIndex + 1 : 0;
        // A blend of no time (or not a number) shows its start colour for one frame, as every blend
        // shows its first step; the frame's wait keeps a cycle of zero times from spinning.
        const bool instant = !(colorTransitionTime > 0);
        const float speed = instant ? 0 : 1 / colorTransitionTime;
        float progress = 0;
        do {
            Apply(Lerp(ColorList[size_t(currentColorIndex)], ColorList[size_t(next)], progress));
            progress = instant ? 2 : progress + speed * GetWorld().GetTime().delta;
            co_await Wait::NextFrame();
        } while (progress <= 1);
        co_await Wait::Seconds(colorHoldTime);
        currentColorIndex = next;
    }
}

}  // namespace gw
