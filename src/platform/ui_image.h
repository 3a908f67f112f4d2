#pragma once

#include <memory>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/sprite.h"
#include "platform/type_info.h"
#include "platform/ui_rect.h"

namespace gw {

// A UI image: a sprite stretched over its rectangle and tinted by its colour (a plain rectangle of
// the colour without a sprite). Headless, this is state that tests and the trace read.
class UIImage final : public Component {
  public:
    static void Describe(TypeBuilder<UIImage>& t);

    std::shared_ptr<const Sprite> sprite;
    Color color = Color::White();
    UIRect rect;
};

}  // namespace gw
