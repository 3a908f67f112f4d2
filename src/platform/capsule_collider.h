#pragma once

#include "platform/collider.h"

namespace gw {

// A capsule along the object's y axis centred on `center`: a cylinder with a half sphere at each end.
class CapsuleCollider final : public Collider {
  public:
    static void Describe(TypeBuilder<CapsuleCollider>& t);
    CapsuleCollider() : Collider(Shape::Capsule) {}

    float radius = 0.5f;  // scaled by the larger of the object's x and z scale
    float height = 2;     // end to end, half spheres included; never less than the diameter
};

}  // namespace gw
