/*
 * Turns collider components into Bullet shapes in world units. SizeOf scales and clamps the
 * fields, and MakeShape builds the shape from that size. A mesh takes one step more: BuildMesh
 * first copies its triangles into the slot and builds a search tree over them, which MakeShape
 * wraps with the scale, so a new scale needs no new tree. KeyOf tells whether the copy still
 * belongs to the component's vectors.
 */
#include "engine/physics/bullet_backend.h"

#include <fmt/format.h>

#include "platform/world.h"

namespace gw::bullet {

// The collider's fields and its object's scale in world units.
ShapeSize Backend::SizeOf(const Collider& collider, Vec3 scale) {
    switch (collider.ShapeKind()) {
        case Collider::Shape::Box: {
            // A mirrored axis counts by its length: size 2 under scale -3 gives a half extent of
            // 3.
            const Vec3 half = 0.5f * static_cast<const BoxCollider&>(collider).size * scale;
            return {{Extent(std::abs(half.x)), Extent(std::abs(half.y)), Extent(std::abs(half.z))}};
        }
        case Collider::Shape::Sphere: {
            // A sphere cannot be stretched, so the largest scale counts: radius 0.5 under (1, -4,
            // 2) becomes 2.
            const float largest = std::max(MaxAbs(scale.x, scale.y), std::abs(scale.z));
            return {{Extent(static_cast<const SphereCollider&>(collider).Radius() * largest), 0, 0}};
        }
        case Collider::Shape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            const float radius = Extent(capsule.radius * MaxAbs(scale.x, scale.z));
            const float height = capsule.height * std::abs(scale.y);
            // Radius 0.5 and height 2 under scale (1, 3, 2) give radius 1, height 6 and half
            // segment 2. A capsule no taller than its two caps becomes a sphere with segment 0.
            const float halfSegment = height > 2 * radius ? std::min(0.5f * height - radius, kMaxExtent) : 0;
            return {{radius, halfSegment, 0}};
        }
        case Collider::Shape::Mesh:
            break;
    }
    // A mesh keeps the sign of its scale, so mirroring survives; a zero scale becomes kMinExtent.
    auto signedExtent = [](float v) { return v < 0 ? -Extent(-v) : Extent(v); };
    return {{signedExtent(scale.x), signedExtent(scale.y), signedExtent(scale.z)}};
}

MeshKey Backend::KeyOf(const Collider& collider) {
    if (collider.ShapeKind() != Collider::Shape::Mesh) return {};
    const auto& mesh = static_cast<const MeshCollider&>(collider);
    return {mesh.vertices.data(), mesh.vertices.size(), mesh.triangles.data(), mesh.triangles.size()};
}

// Copies the mesh, leaving out triangles that name missing or unusable vertices.
void Backend::BuildMesh(ColliderSlot& c) {
    const auto& mesh = static_cast<const MeshCollider&>(*c.owner);
    c.meshKey = KeyOf(mesh);
    // The shape points to the data and the data to the vectors, so they are released in that order
    // before the vectors change.
    c.meshShape.reset();
    c.meshData.reset();
    c.meshVertices.clear();
    c.meshIndices.clear();
    // Unusable vertices are copied too, so that the triangles' indices still fit.
    for (Vec3 v : mesh.vertices) {
        c.meshVertices.insert(c.meshVertices.end(), {v.x, v.y, v.z});
    }
    size_t dropped = 0;
    // One or two indices left over at the end form no triangle: of 7 indices, 6 are read.
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        bool usable = true;
        for (size_t k = 0; k < 3; ++k) {
            const int i = mesh.triangles[t + k];
            usable = usable && i >= 0 && size_t(i) < mesh.vertices.size() && Finite(mesh.vertices[size_t(i)]);
        }
        if (!usable) {
            ++dropped;
            continue;
        }
        c.meshIndices.insert(c.meshIndices.end(), mesh.triangles.begin() + long(t),
                             mesh.triangles.begin() + long(t) + 3);
    }
    if (dropped > 0) {
        world.GetLog().Warning(fmt::format(
            "MeshCollider on '{}': {} triangles name vertices the mesh does not have; they are left out",
            c.owner->GetObject().Path(), dropped));
    }
    if (c.meshIndices.empty()) return;
    // Bullet keeps pointers to both vectors here, so they must stay unchanged while meshData
    // lives.
    c.meshData = std::make_unique<btTriangleIndexVertexArray>(
        int(c.meshIndices.size() / 3), c.meshIndices.data(), int(3 * sizeof(int)),
        int(c.meshVertices.size() / 3), c.meshVertices.data(), int(3 * sizeof(btScalar)));
    c.meshShape = std::make_unique<btBvhTriangleMeshShape>(c.meshData.get(), true);
}

std::unique_ptr<btCollisionShape> Backend::MakeShape(ColliderSlot& c) {
    const Vec3 e = c.size.extent;
    switch (c.kind) {
        case Collider::Shape::Box:
            return std::make_unique<btBoxShape>(ToBt(e));
        case Collider::Shape::Sphere:
            return std::make_unique<btSphereShape>(e.x);
        case Collider::Shape::Capsule:
            return std::make_unique<btCapsuleShape>(e.x, 2 * e.y);  // Bullet's height is the axis segment
        case Collider::Shape::Mesh:
            // Without a shape the collider stays out of the world and the query trees, as AddAlone
            // and Track skip it.
            if (c.meshShape == nullptr) return nullptr;
            // Refers to meshShape without copying it, so a rebuilt mesh needs a new wrapper, which
            // JoinCollider makes right after BuildMesh.
            return std::make_unique<btScaledBvhTriangleMeshShape>(c.meshShape.get(), ToBt(e));
    }
    return nullptr;
}

}  // namespace gw::bullet
