#pragma once

#include <memory>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/sprite.h"
#include "platform/type_info.h"

namespace gw {

// Draws a sprite on a flat quad in the world, facing along its object's forward axis, tinted by its
// colour and mirrored on request. Headless, this is state that tests and the trace read.
class SpriteRenderer final : public Component {
  public:
    static void Describe(TypeBuilder<SpriteRenderer>& t);

    std::shared_ptr<const Sprite> sprite;  // none draws nothing
    Color color = Color::White();
    bool flipX = false;  // mirrored left to right
    bool flipY = false;  // mirrored top to bottom
};

}  // namespace gw
