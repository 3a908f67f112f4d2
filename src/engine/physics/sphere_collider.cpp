/*
 * Registers a sphere's radius through its getter and setter, after Collider's own fields.
 */
#include "platform/sphere_collider.h"

namespace gw {

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
    t.Inherit<Collider>();
    t.Property("radius", &SphereCollider::Radius, &SphereCollider::SetRadius);
}

}  // namespace gw
