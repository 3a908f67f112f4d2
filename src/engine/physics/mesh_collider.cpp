/*
 * Registers a mesh's vertices and triangles as fields, after those inherited from Collider.
 */
#include "platform/mesh_collider.h"

namespace gw {

void MeshCollider::Describe(TypeBuilder<MeshCollider>& t) {
    t.Inherit<Collider>();
    t.Field("vertices", &MeshCollider::vertices);
    t.Field("triangles", &MeshCollider::triangles);
}

}  // namespace gw
