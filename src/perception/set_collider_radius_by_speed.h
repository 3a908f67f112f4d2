#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/rigid_body.h"
#include "platform/sphere_collider.h"
#include "platform/type_info.h"

namespace gw {

// Sizes a noise volume by how fast a rigid body moves, ten times per second of physics time.
class SetColliderRadiusBySpeed : public Component {
  public:
    static void Describe(TypeBuilder<SetColliderRadiusBySpeed>& t);

    static constexpr float updateStep = 0.1f;

    Ref<RigidBody> rb;
    Ref<SphereCollider> sphere;
    float speedSizeMult = 1;

    void SetMultiplier(float newMult) { speedSizeMult = newMult; }
    void ResetMultiplier() { speedSizeMult = initialMult; }

  protected:
    void OnCreate() override { initialMult = speedSizeMult; }
    void OnPhysicsStep() override;

  private:
    float initialMult = 1;
    float currentUpdateTime = 0;
};

}  // namespace gw
