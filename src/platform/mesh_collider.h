#pragma once

#include <vector>

#include "platform/collider.h"

namespace gw {

// A fixed triangle mesh, for level geometry. It is never part of a rigid body: it follows its transform.
// Triangles naming a vertex the mesh does not have are left out with a warning.
class MeshCollider final : public Collider {
  public:
    static void Describe(TypeBuilder<MeshCollider>& t);
    MeshCollider() : Collider(Shape::Mesh) {}

    std::vector<Vec3> vertices;  // in the object's space
    std::vector<int> triangles;  // three vertex indices each
};

}  // namespace gw
