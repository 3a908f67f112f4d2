#pragma once

#include "platform/collider.h"

namespace gw {

// A box centred on `center`, turned with its object.
class BoxCollider final : public Collider {
  public:
    static void Describe(TypeBuilder<BoxCollider>& t);
    BoxCollider() : Collider(Shape::Box) {}

    Vec3 size{1};  // full extents in the object's space
};

}  // namespace gw
