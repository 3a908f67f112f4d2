/*
 * Puts the backend behind the physics interface. Queries, the step, and creating and freeing go
 * straight through. The enable, velocity and sleep calls first resolve their handle with Live, and
 * a null slot makes them do nothing or answer zero or false. Switching on or off is handed to the
 * backend's Join and Leave methods, while velocity and sleep act directly on the Bullet body.
 */
#include "engine/physics/bullet_physics.h"

#include "engine/physics/bullet_backend.h"

namespace gw {

BulletPhysics::BulletPhysics(World& world, WorkerPool* workers)
    : impl_(std::make_unique<bullet::Backend>(world, workers)) {}

BulletPhysics::~BulletPhysics() = default;

std::optional<RaycastHit> BulletPhysics::CastRay(Vec3 origin, Vec3 direction, float maxDistance,
                                                 LayerMask mask) const {
    return impl_->Raycast(origin, direction, maxDistance, mask);
}

void BulletPhysics::OverlapSphere(Vec3 center, float radius, LayerMask mask,
                                  std::vector<Collider*>& out) const {
    impl_->OverlapSphere(center, radius, mask, out);
}

void BulletPhysics::PhysicsStep(float step) {
    impl_->Step(step);
}

ColliderHandle BulletPhysics::CreateCollider(Collider& collider) {
    return impl_->CreateCollider(collider);
}

void BulletPhysics::FreeCollider(ColliderHandle handle) {
    impl_->FreeCollider(handle);
}

void BulletPhysics::SetColliderEnabled(ColliderHandle handle, bool enabled) {
    bullet::ColliderSlot* c = impl_->Live(handle);
    // A repeated call must stop here: JoinCollider inserts the slot into its object's list without
    // looking for a duplicate.
    if (c == nullptr || c->enabled == enabled) return;
    if (enabled) {
        impl_->JoinCollider(handle.index);
    } else {
        impl_->LeaveCollider(handle.index);
    }
}

BodyHandle BulletPhysics::CreateBody(RigidBody& body) {
    return impl_->CreateBody(body);
}

void BulletPhysics::FreeBody(BodyHandle handle) {
    impl_->FreeBody(handle);
}

void BulletPhysics::SetBodyEnabled(BodyHandle handle, bool enabled) {
    bullet::BodySlot* b = impl_->Live(handle);
    // JoinBody appends to the body's children, so a second join without a leave between would list
    // them twice.
    if (b == nullptr || b->enabled == enabled) return;
    if (enabled) {
        impl_->JoinBody(handle.index);
    } else {
        impl_->LeaveBody(handle.index);
    }
}

Vec3 BulletPhysics::BodyVelocity(BodyHandle handle) const {
    bullet::BodySlot* b = impl_->Live(handle);
    return b != nullptr ? bullet::FromBt(b->body->getLinearVelocity()) : Vec3(0);
}

void BulletPhysics::SetBodyVelocity(BodyHandle handle, Vec3 velocity) {
    bullet::BodySlot* b = impl_->Live(handle);
    if (b == nullptr || !bullet::Finite(velocity)) return;
    b->body->setLinearVelocity(bullet::ToBt(velocity));
    // Setting a velocity does not wake a sleeping body in Bullet, so a dynamic one is activated
    // here.
    if (!b->kinematic) b->body->activate(true);
}

bool BulletPhysics::BodySleeping(BodyHandle handle) const {
    bullet::BodySlot* b = impl_->Live(handle);
    return b != nullptr && b->body->getActivationState() == ISLAND_SLEEPING;
}

void BulletPhysics::SetBodySleeping(BodyHandle handle, bool sleeping) {
    bullet::BodySlot* b = impl_->Live(handle);
    if (b == nullptr) return;
    btRigidBody& body = *b->body;
    if (sleeping) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        // The plain setter ignores a body in DISABLE_DEACTIVATION, the state of an awake kinematic
        // body; the forced one does not.
        body.forceActivationState(ISLAND_SLEEPING);
    } else if (body.getActivationState() == ISLAND_SLEEPING) {
        body.forceActivationState(b->kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        // The time spent slow starts again from zero, or the body could doze off again too early.
        body.setDeactivationTime(0);
    }
}

}  // namespace gw
