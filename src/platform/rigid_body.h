#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/physics_handles.h"
#include "platform/type_info.h"

namespace gw {

class Physics;

// Makes the solid colliders of its object one body. A dynamic body moves under gravity and contacts and
// writes its pose to the transform after each physics step; a transform moved by game code teleports it
// at the next step. A kinematic body follows its transform and pushes dynamic ones. Fields are read at
// every physics step. Without a Physics service in the world it does nothing but keep its velocity.
class RigidBody final : public Component {
  public:
    static void Describe(TypeBuilder<RigidBody>& t);

    float mass = 1;  // kilograms [Limit: > 0]
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;  // contacts do not turn it (a walking character)

    Vec3 Velocity() const;            // metres per second; a kinematic body's follows its moves
    void SetVelocity(Vec3 velocity);  // wakes the body; a kinematic body ignores it
    // Stops it until something wakes it: a contact with a moving body, SetVelocity, WakeUp, or its
    // transform moved by game code.
    void Sleep();
    bool IsSleeping() const;
    void WakeUp();

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    Physics* physics_ = nullptr;  // the world's service, which outlives every component
    BodyHandle handle_;
    Vec3 velocity_{0};  // what it keeps without a backend
    bool sleeping_ = false;
};

}  // namespace gw
