#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/nav_mesh.h"
#include "platform/type_info.h"

namespace gw {

// Walks its object over the navigation mesh toward a destination, moving the transform each frame and
// turning it toward its velocity. Its enabled flag is the agent's: a switched-off agent moves nothing.
// Units: metres, seconds, degrees.
class NavAgent final : public Component {
  public:
    static void Describe(TypeBuilder<NavAgent>& t);

    // False when the agent is switched off, off the mesh, or no mesh lies near the point.
    bool SetDestination(Vec3 target);
    Vec3 Destination() const { return destination_; }
    Vec3 Velocity() const;
    float RemainingDistance() const;  // along the path; infinity while unknown
    bool HasPath() const;
    bool IsOnNavMesh() const;
    bool Warp(Vec3 position);  // teleport; true when it landed on the mesh

    float Speed() const { return speed_; }
    void SetSpeed(float speed);
    float Acceleration() const { return acceleration_; }
    void SetAcceleration(float acceleration);
    float AngularSpeed() const { return angularSpeed_; }  // 0 leaves the rotation alone
    void SetAngularSpeed(float degreesPerSecond);
    float StoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float distance);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    int AreaMask() const { return areaMask_; }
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
    float speed_ = 3.5f;
    float acceleration_ = 8;
    float angularSpeed_ = 120;
    float stoppingDistance_ = 0;
    float radius_ = 0.5f;
    float height_ = 2;
    int areaMask_ = NavMesh::kAllAreas;
};

}  // namespace gw
