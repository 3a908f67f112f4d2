/*
 * Stores position, rotation and scale relative to the parent and works out world values by walking
 * up the parent chain on each call. The world setters go the other way, undoing the parent's part
 * before they store. SetParent changes both sides of the link, parent_ and the parent's children_,
 * which the upward walks and the path search rely on.
 */
#include "platform/transform.h"

#include <algorithm>

#include "platform/scene_object.h"
#include "platform/world.h"

namespace gw {

void Transform::Describe(TypeBuilder<Transform>& t) {
    t.Property("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition);
    t.Property("localRotation", &Transform::LocalRotation, &Transform::SetLocalRotation);
    t.Property("localScale", &Transform::LocalScale, &Transform::SetLocalScale);
}

Mat4 Transform::LocalToWorld() const {
    const Mat4 local = TRS(localPosition_, localRotation_, localScale_);
    // The parent's matrix stands on the left, so a point goes through the local transform first.
    return parent_ ? parent_->LocalToWorld() * local : local;
}

Vec3 Transform::PositionUnderParent() const {
    // Needs a parent: the pointer is not checked here.
    return gw::TransformPoint(parent_->LocalToWorld(), localPosition_);
}

void Transform::SetPosition(Vec3 position) {
    localPosition_ = parent_ ? gw::TransformPoint(Inverse(parent_->LocalToWorld()), position) : position;
}

Quat Transform::RotationUnderParent() const {
    return parent_->Rotation() * localRotation_;
}

void Transform::SetRotation(Quat rotation) {
    // World rotation is parent * local, so local is the parent's inverse * world, in that order.
    SetLocalRotation(parent_ ? Inverse(parent_->Rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(Vec3 position, Quat rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vec3 Transform::LossyScale() const {
    // Multiplies axis by axis and ignores rotation: a scale of 3 under a parent's 2 gives 6.
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

void Transform::LookAt(Vec3 worldPoint, Vec3 worldUp) {
    const Vec3 direction = worldPoint - Position();
    // The length is squared, so this is a distance of one millionth of a unit.
    if (SqrLength(direction) < 1e-12f) return;  // looking at itself: keep the heading
    SetRotation(LookRotation(direction, worldUp));
}

Vec3 Transform::TransformPoint(Vec3 localPoint) const {
    return gw::TransformPoint(LocalToWorld(), localPoint);
}

Vec3 Transform::InverseTransformPoint(Vec3 worldPoint) const {
    return gw::TransformPoint(Inverse(LocalToWorld()), worldPoint);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform, so each counts as its own child; SetParent thereby also refuses an
    // object as its own parent.
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_ != nullptr)
        t = t->parent_;
    return t;
}

int Transform::SiblingIndex() const {
    if (parent_ == nullptr) return 0;
    const auto& siblings = parent_->children_;
    return int(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return true;
    // A parent from below this transform would close a loop, and the upward walks would never end.
    if (parent != nullptr && parent->IsChildOf(*this)) return false;
    // World values must be read before the link changes, as they depend on the old parent.
    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 scale = LossyScale();
    if (parent_ != nullptr) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_ != nullptr) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        const Vec3 parentScale = parent_ ? parent_->LossyScale() : Vec3(1);
        // A world scale of 6 under a parent's 2 becomes 3; on an axis where the parent's is 0, the
        // world scale is stored undivided.
        localScale_ = Vec3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                           parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                           parentScale.z != 0 ? scale.z / parentScale.z : scale.z);
    }
    // Comes last, so the world finds the new links and local values in place.
    GetWorld().ActivationChanged(GetObject());
    return true;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    // "a/b" steps to child "a", then to its child "b"; an empty path gives this transform. Of
    // children with the same name only the first is searched, with no return to the others.
    while (!path.empty() && at != nullptr) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : at->children_) {
            if (child->GetObject().Name() == name) {
                next = child;
                break;
            }
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

}  // namespace gw
