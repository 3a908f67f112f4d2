/*
 * Ties a collider component to the physics service: OnCreate asks the service for a handle, and
 * the later callbacks pass it back, doing nothing when there is none.
 */
#include "platform/collider.h"

#include "platform/physics.h"
#include "platform/world.h"

namespace gw {

void Collider::Describe(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger);
    t.Field("center", &Collider::center);
}

void Collider::OnCreate() {
    physics_ = GetWorld().GetService<Physics>();
    if (physics_ != nullptr) handle_ = physics_->CreateCollider(*this);
}

void Collider::OnEnabled() {
    if (handle_) physics_->SetColliderEnabled(handle_, true);
}

void Collider::OnDisabled() {
    if (handle_) physics_->SetColliderEnabled(handle_, false);
}

void Collider::OnDestroyed() {
    if (handle_) physics_->FreeCollider(handle_);
    // Emptied so that a later callback cannot pass on a freed handle.
    handle_ = {};
}

}  // namespace gw
