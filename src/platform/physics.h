#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "platform/math.h"
#include "platform/physics_handles.h"
#include "platform/world_service.h"

namespace gw {

class Collider;
class RigidBody;

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};                // unit, facing back along the ray
    float distance = 0;            // metres from the ray's origin
    Collider* collider = nullptr;  // for the current call only
};

// Collision queries, trigger and collision notifications and rigid bodies: `world.GetService<Physics>()`.
// Queries see colliders where the last physics step left them (a collider switched on since then is
// where it was switched on): a transform moved by game code moves its collider at the next step.
// Units: metres, seconds.
class Physics : public WorldService {
  public:
    static constexpr float kUnbounded = std::numeric_limits<float>::infinity();

    // The nearest solid collider on a layer of `mask` along the ray; triggers are never hit, and a
    // collider the ray starts inside is not hit either. `direction` need not be unit [Limit: not zero];
    // `maxDistance` [Limit: > 0], kUnbounded for a ray without a length limit. None when nothing is hit.
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = kUnbounded,
                                      LayerMask mask = LayerMask::All()) const {
        return CastRay(origin, direction, maxDistance, mask);
    }
    // Every enabled collider on a layer of `mask`, triggers included, whose shape touches the sphere, each
    // once, in the order the colliders were created. `out` is cleared first; nothing is allocated once it
    // has grown to the largest answer. `radius` [Limit: >= 0].
    virtual void OverlapSphere(Vec3 center, float radius, LayerMask mask,
                               std::vector<Collider*>& out) const = 0;

    // The component side, called by Collider and RigidBody: each holds one handle from its creation step
    // to its destruction and switches it on and off with its enabled-and-active state. The backend reads
    // the components' fields when they are switched on and at every physics step. A handle that is not
    // live is refused with an error line; handles still live when the backend closes are reported.
    virtual ColliderHandle CreateCollider(Collider& collider) = 0;
    virtual void FreeCollider(ColliderHandle handle) = 0;
    virtual void SetColliderEnabled(ColliderHandle handle, bool enabled) = 0;
    virtual BodyHandle CreateBody(RigidBody& body) = 0;
    virtual void FreeBody(BodyHandle handle) = 0;
    virtual void SetBodyEnabled(BodyHandle handle, bool enabled) = 0;
    virtual Vec3 BodyVelocity(BodyHandle handle) const = 0;
    virtual void SetBodyVelocity(BodyHandle handle, Vec3 velocity) = 0;
    virtual bool BodySleeping(BodyHandle handle) const = 0;
    virtual void SetBodySleeping(BodyHandle handle, bool sleeping) = 0;

  protected:
    virtual std::optional<RaycastHit> CastRay(Vec3 origin, Vec3 direction, float maxDistance,
                                              LayerMask mask) const = 0;
};

}  // namespace gw
