/*
 * Links a rigid body component to the physics service. OnCreate asks the service for a body, and
 * while the handle is set, changes are passed on and reads come from the service. Without a
 * handle, velocity_ and sleeping_ answer instead, so the component still reports what was last
 * set.
 */
#include "platform/rigid_body.h"

#include "platform/physics.h"
#include "platform/world.h"

namespace gw {

void RigidBody::Describe(TypeBuilder<RigidBody>& t) {
    t.Field("mass", &RigidBody::mass);
    t.Field("useGravity", &RigidBody::useGravity);
    t.Field("isKinematic", &RigidBody::isKinematic);
    t.Field("freezeRotation", &RigidBody::freezeRotation);
    t.Op("SetVelocity", &RigidBody::SetVelocity, {Arg("velocity")});
    t.Op("Sleep", &RigidBody::Sleep);
    t.Op("WakeUp", &RigidBody::WakeUp);
}

void RigidBody::OnCreate() {
    physics_ = GetWorld().GetService<Physics>();
    if (physics_ != nullptr) handle_ = physics_->CreateBody(*this);
}

void RigidBody::OnEnabled() {
    if (handle_) physics_->SetBodyEnabled(handle_, true);
}

void RigidBody::OnDisabled() {
    if (handle_) physics_->SetBodyEnabled(handle_, false);
}

void RigidBody::OnDestroyed() {
    if (handle_) physics_->FreeBody(handle_);
    handle_ = {};
}

Vec3 RigidBody::Velocity() const {
    return handle_ ? physics_->BodyVelocity(handle_) : velocity_;
}

void RigidBody::SetVelocity(Vec3 velocity) {
    velocity_ = velocity;
    // Setting a velocity ends sleep, even when that velocity is zero.
    sleeping_ = false;
    if (handle_) physics_->SetBodyVelocity(handle_, velocity);
}

void RigidBody::Sleep() {
    // The old velocity is not kept: without a handle, a body woken later reads zero until a new
    // one is set.
    velocity_ = Vec3(0);
    sleeping_ = true;
    if (handle_) physics_->SetBodySleeping(handle_, true);
}

bool RigidBody::IsSleeping() const {
    return handle_ ? physics_->BodySleeping(handle_) : sleeping_;
}

void RigidBody::WakeUp() {
    sleeping_ = false;
    if (handle_) physics_->SetBodySleeping(handle_, false);
}

}  // namespace gw
