#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/type_info.h"

namespace gw {

// Where an object is: local position, rotation and scale under an optional parent.
// Every scene object has exactly one, as its first component.
class Transform final : public Component {
  public:
    static void Describe(TypeBuilder<Transform>& t);

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 position) { localPosition_ = position; }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat rotation) { localRotation_ = Normalize(rotation); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 scale) { localScale_ = scale; }
    Vec3 LocalEulerAngles() const { return gw::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Euler(degrees)); }

    // A root's world pose is its local one: asked of every moving thing each frame, so said here.
    Vec3 Position() const { return parent_ ? PositionUnderParent() : localPosition_; }
    void SetPosition(Vec3 position);
    Quat Rotation() const { return parent_ ? RotationUnderParent() : localRotation_; }
    void SetRotation(Quat rotation);
    Vec3 EulerAngles() const { return gw::EulerAngles(Rotation()); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Euler(degrees)); }
    void SetPositionAndRotation(Vec3 position, Quat rotation);
    Vec3 LossyScale() const;

    Vec3 Forward() const { return Rotate(Rotation(), gw::Forward()); }
    Vec3 Right() const { return Rotate(Rotation(), gw::Right()); }
    Vec3 Up() const { return Rotate(Rotation(), gw::Up()); }

    void LookAt(Vec3 worldPoint, Vec3 worldUp = gw::Up());
    void LookAt(const Transform& target, Vec3 worldUp = gw::Up()) { LookAt(target.Position(), worldUp); }
    void Translate(Vec3 worldDelta) { SetPosition(Position() + worldDelta); }

    Mat4 LocalToWorld() const;
    Vec3 TransformPoint(Vec3 localPoint) const;
    Vec3 InverseTransformPoint(Vec3 worldPoint) const;
    Vec3 TransformDirection(Vec3 localDirection) const { return Rotate(Rotation(), localDirection); }

    Transform* Parent() const { return parent_; }
    // With worldPositionStays the object keeps its world pose; otherwise its local values.
    // A parent inside this transform's own subtree is refused.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    std::span<Transform* const> Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    Transform* Child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    int SiblingIndex() const;
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    Transform* Root();
    // A descendant by path of names, "Arm/Hand"; null when there is none.
    Transform* Find(std::string_view path) const;

  private:
    friend class World;

    Vec3 PositionUnderParent() const;
    Quat RotationUnderParent() const;

    Vec3 localPosition_{0};
    Quat localRotation_ = Identity();
    Vec3 localScale_{1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace gw
