/*
 * Registers a capsule's radius and height as fields, after those inherited from Collider.
 */
#include "platform/capsule_collider.h"

namespace gw {

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
    t.Inherit<Collider>();
    t.Field("radius", &CapsuleCollider::radius);
    t.Field("height", &CapsuleCollider::height);
}

}  // namespace gw
