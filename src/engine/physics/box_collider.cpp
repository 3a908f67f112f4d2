/*
 * Registers the box's size on top of the inherited collider fields.
 */
#include "platform/box_collider.h"

namespace gw {

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    t.Inherit<Collider>();
    t.Field("size", &BoxCollider::size);
}

}  // namespace gw
