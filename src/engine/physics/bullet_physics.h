#pragma once

#include <memory>

#include "platform/physics.h"

namespace gw {

class World;
class WorkerPool;
namespace bullet {
struct Backend;
}

// The physics service of a world on Bullet: collision queries, trigger and collision notifications and
// rigid bodies, for the Collider and RigidBody components that hold handles to its slots. Every collider
// that is not part of a body and every rigid body is one Bullet collision object; a body's solid
// colliders are the children of its compound shape. Bodies collide through Bullet; trigger overlaps are
// tested by shape after each step from Bullet's pairs of overlapping bounds. Each physics step: fields
// and transforms go in, one Bullet step, dynamic poses come out, then trigger and collision notifications
// follow in the order of the pairs' creation. The parts behind it: bullet_backend.h.
class BulletPhysics final : public Physics {
  public:
    // `workers` (may be null) read the colliders' and bodies' components and transforms in parallel.
    explicit BulletPhysics(World& world, WorkerPool* workers = nullptr);
    ~BulletPhysics() override;
    BulletPhysics(const BulletPhysics&) = delete;
    BulletPhysics& operator=(const BulletPhysics&) = delete;

    void OverlapSphere(Vec3 center, float radius, LayerMask mask, std::vector<Collider*>& out) const override;
    void PhysicsStep(float step) override;

    ColliderHandle CreateCollider(Collider& collider) override;
    void FreeCollider(ColliderHandle handle) override;
    void SetColliderEnabled(ColliderHandle handle, bool enabled) override;
    BodyHandle CreateBody(RigidBody& body) override;
    void FreeBody(BodyHandle handle) override;
    void SetBodyEnabled(BodyHandle handle, bool enabled) override;
    Vec3 BodyVelocity(BodyHandle handle) const override;
    void SetBodyVelocity(BodyHandle handle, Vec3 velocity) override;
    bool BodySleeping(BodyHandle handle) const override;
    void SetBodySleeping(BodyHandle handle, bool sleeping) override;

  protected:
    std::optional<RaycastHit> CastRay(Vec3 origin, Vec3 direction, float maxDistance,
                                      LayerMask mask) const override;

  private:
    std::unique_ptr<bullet::Backend> impl_;
};

}  // namespace gw
