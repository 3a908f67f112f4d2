#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/sprite.h"
#include "platform/sprite_renderer.h"
#include "platform/type_info.h"

namespace gw {

// Shows one of a set of drawings on a sprite renderer, picked late in each frame by a float parameter
// of an animation controller, as a blend tree of sprites does: the parameter's range 0..1 is shared out
// evenly among the drawings. With `mirrored`, the drawings cover the first half (0 to 0.5) and the
// second half picks them again backwards, for a renderer that is mirrored in that half: a directional
// billboard shows its left-hand drawings turned round on the right.
class SpriteBlend final : public Component {
  public:
    static void Describe(TypeBuilder<SpriteBlend>& t);

    Ref<Animator> animator;              // empty: the first on the object or under it
    Ref<SpriteRenderer> spriteRenderer;  // empty: likewise
    std::string parameter = "DrawDirection";
    bool mirrored = true;
    std::vector<std::shared_ptr<const Sprite>> sprites;

    // Which drawing a parameter value picks; 0 without drawings.
    size_t Pick(float value) const;

    void OnCreate() override;
    void OnLateFrame() override;
};

}  // namespace gw
