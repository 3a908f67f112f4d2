/*
 * Adds up physics time and, once an interval is full, sets the collider's radius to the body's
 * speed times the multiplier. A multiplier changed through the registered operations therefore
 * shows only at the next update.
 */
#include "perception/set_collider_radius_by_speed.h"

#include "platform/time.h"
#include "platform/world.h"

namespace gw {

void SetColliderRadiusBySpeed::Describe(TypeBuilder<SetColliderRadiusBySpeed>& t) {
    t.Field("rb", &SetColliderRadiusBySpeed::rb);
    t.Field("sphere", &SetColliderRadiusBySpeed::sphere);
    t.Field("speedSizeMult", &SetColliderRadiusBySpeed::speedSizeMult);
    t.Op("SetMultiplier", &SetColliderRadiusBySpeed::SetMultiplier, {Arg("newMult")});
    t.Op("ResetMultiplier", &SetColliderRadiusBySpeed::ResetMultiplier);
}

void SetColliderRadiusBySpeed::OnPhysicsStep() {
    currentUpdateTime += GetWorld().GetTime().delta;
    if (currentUpdateTime < updateStep - kFloatSumTolerance) return;
    currentUpdateTime = 0;
    const RigidBody* body = rb.Get();
    SphereCollider* volume = sphere.Get();
    // A speed of 3 with a multiplier of 0.5 gives a radius of 1.5, and a body at rest gives 0.
    if (body != nullptr && volume != nullptr) volume->SetRadius(Length(body->Velocity()) * speedSizeMult);
}

}  // namespace gw
