#pragma once

#include "platform/collider.h"

namespace gw {

// A sphere centred on `center`; the object's largest scale axis scales it.
class SphereCollider final : public Collider {
  public:
    static void Describe(TypeBuilder<SphereCollider>& t);
    SphereCollider() : Collider(Shape::Sphere) {}

    float Radius() const { return radius_; }
    // In the object's space [Limit: >= 0; less is 0]; physics uses the new radius from the next step on.
    void SetRadius(float radius) { radius_ = radius > 0 ? radius : 0; }

  private:
    float radius_ = 0.5f;
};

}  // namespace gw
