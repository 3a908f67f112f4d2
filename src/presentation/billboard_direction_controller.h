#pragma once

#include "platform/animator.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"
#include "platform/type_info.h"

namespace gw {

// Picks the drawing of a directional sprite from the side the camera sees its object from: the
// clockwise angle from the object's forward axis to the camera's view of it goes to the animation
// controller as "DrawDirection" (0..1), and the right-hand half of the circle mirrors the sprite.
class BillboardDirectionController : public Component {
  public:
    static void Describe(TypeBuilder<BillboardDirectionController>& t);

    Ref<Transform> trackingCamera;       // empty: the main camera's, taken before the first frame
    Ref<SpriteRenderer> spriteRenderer;  // empty: the first on the object or below it
    Ref<Animator> animator;              // empty: the first on the object or below it

    // Degrees from 0 up to 360: 0 seen from behind, 90 from its left, 180 from the front, 270 from its right.
    float ViewAngle() const;

    void OnFirstFrame() override;
    void OnLateFrame() override;
};

}  // namespace gw
