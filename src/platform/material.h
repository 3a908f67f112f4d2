#pragma once

#include <memory>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/sprite.h"
#include "platform/texture_scale.h"
#include "platform/type_info.h"

namespace gw {

// How the view draws every solid collider of its object, in place of the plain prop colour: the texture
// repeated every `scale` metres across the faces, laid out in the object's own space so that it moves
// with it, multiplied by the colour. Drawing only: headless, nothing reads it.
class Material final : public Component {
  public:
    static void Describe(TypeBuilder<Material>& t);

    Color color = Color::White();           // the surface's colour without a texture
    std::shared_ptr<const Sprite> texture;  // none draws the colour alone
    TextureScale scale;
    bool unlit = false;  // its own colours, whatever light falls on it: a lit window, a lantern
};

}  // namespace gw
