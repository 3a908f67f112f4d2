/*
 * Chooses one sprite from a list by the value of an animator's float parameter and puts it on the
 * renderer each late frame.
 */
#include "platform/sprite_blend.h"

#include <algorithm>
#include <cmath>

#include "platform/scene_object.h"

namespace gw {

void SpriteBlend::Describe(TypeBuilder<SpriteBlend>& t) {
    t.Field("animator", &SpriteBlend::animator);
    t.Field("spriteRenderer", &SpriteBlend::spriteRenderer);
    t.Field("parameter", &SpriteBlend::parameter);
    t.Field("mirrored", &SpriteBlend::mirrored);
    t.Field("sprites", &SpriteBlend::sprites);
}

size_t SpriteBlend::Pick(float value) const {
    if (sprites.empty()) return 0;
    float v = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    const size_t last = sprites.size() - 1;
    // Equal bands: with 4 sprites, 0.3 gives 1.2 and so index 1, while 1.0 gives 4, which min
    // brings back to 3.
    if (!mirrored) return std::min(last, size_t(v * float(sprites.size())));
    v = v <= 0.5f ? v * 2 : (1 - v) * 2;  // 0 and 1 are the first drawing, 0.5 the last
    // Rounds to the nearest drawing: with 5 sprites, 0.25 and 0.75 both become 0.5, times 4 is
    // index 2.
    return std::min(last, size_t(std::lround(v * float(last))));
}

void SpriteBlend::OnCreate() {
    if (!animator) animator = GetObject().GetInChildren<Animator>();
    if (!spriteRenderer) spriteRenderer = GetObject().GetInChildren<SpriteRenderer>();
}

void SpriteBlend::OnLateFrame() {
    const Animator* controller = animator.Get();
    SpriteRenderer* renderer = spriteRenderer.Get();
    // Pick returns 0 for an empty list, which is no valid index, so emptiness is tested here.
    if (controller == nullptr || renderer == nullptr || sprites.empty()) return;
    renderer->sprite = sprites[Pick(controller->GetFloat(parameter))];
}

}  // namespace gw
