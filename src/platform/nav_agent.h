#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/nav_mesh.h"
#include "platform/type_info.h"

namespace gw {

// Walks its object over the navigation mesh toward a destination, moving the transform each frame and
// turning it toward its velocity. Its enabled flag is the agent's: a switched-off agent moves nothing.
// Its settings go to the backend as one NavAgentParams each time one of them changes.
// Units: metres, seconds, degrees.
class NavAgent final : public Component {
  public:
    static void Describe(TypeBuilder<NavAgent>& t);

    NavPathStatus SetDestination(Vec3 target);
    Vec3 Destination() const { return destination_; }
    Vec3 Velocity() const;
    float RemainingDistance() const;  // along the path; infinity while unknown
    bool HasPath() const;
    bool IsOnNavMesh() const;
    // Teleports to where an agent standing at `position` would be on the mesh (within its radius across
    // and half its height up or down); true when it landed on the mesh.
    bool Warp(Vec3 position);
    // Teleports to the mesh point nearest to `position`, no farther than `maxDistance` from it.
    bool WarpWithin(Vec3 position, float maxDistance);

    const NavAgentParams& Params() const { return params_; }
    float Speed() const { return params_.speed; }
    void SetSpeed(float speed);
    float Acceleration() const { return params_.acceleration; }
    void SetAcceleration(float acceleration);
    float AngularSpeed() const { return params_.angularSpeed; }  // 0 leaves the rotation alone
    void SetAngularSpeed(float degreesPerSecond);
    float StoppingDistance() const { return params_.stoppingDistance; }
    void SetStoppingDistance(float distance);
    float Radius() const { return params_.radius; }
    void SetRadius(float radius);
    float Height() const { return params_.height; }
    void SetHeight(float height);
    int AreaMask() const { return params_.areaMask; }
    void SetAreaMask(int mask);

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    void Changed();

    NavMesh* backend_ = nullptr;  // the world's service, which outlives every component
    NavAgentHandle handle_;
    Vec3 destination_{0};
    NavAgentParams params_;
};

}  // namespace gw
