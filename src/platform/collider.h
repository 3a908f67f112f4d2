#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/physics_handles.h"
#include "platform/type_info.h"

namespace gw {

class Physics;

// Base of the shapes physics sees: BoxCollider, SphereCollider, CapsuleCollider, MeshCollider. Switched
// on = the component enabled on an active object; layer = its object's layer. A solid collider on an
// object with a RigidBody is part of that body; any other collider follows its transform. The object's
// scale scales the shape. Fields are read at every physics step. Without a Physics service in the
// world a collider does nothing.
class Collider : public Component {
  public:
    enum class Shape : uint8_t { Box, Sphere, Capsule, Mesh };

    static void Describe(TypeBuilder<Collider>& t);

    bool isTrigger = false;  // a volume that reports what overlaps it and stops nothing
    Vec3 center{0};          // the shape's offset from the object's origin, in the object's space

    Shape ShapeKind() const { return shape_; }

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    // Only the four shapes derive from it, so the shape kind always names the concrete class.
    friend class BoxCollider;
    friend class SphereCollider;
    friend class CapsuleCollider;
    friend class MeshCollider;
    explicit Collider(Shape shape) : shape_(shape) {}

    Shape shape_;
    Physics* physics_ = nullptr;  // the world's service, which outlives every component
    ColliderHandle handle_;
};

}  // namespace gw
