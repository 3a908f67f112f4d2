#include "window/planar_mapping.h"

#include <cmath>

namespace gw {

namespace {

// Texture rows run from the picture's top, so v falls as height rises.
Vec2 OnPlane(Vec3 p, Vec3 n) {
    const Vec3 a(std::abs(n.x), std::abs(n.y), std::abs(n.z));
    if (a.y >= a.x && a.y >= a.z) return {p.x, -p.z};
    if (a.x >= a.z) return {n.x > 0 ? p.z : -p.z, -p.y};
    return {n.z > 0 ? -p.x : p.x, -p.y};
}

}  // namespace

void MapPlanar(VertexBatch& batch, size_t first, const Mat4& frame, Vec3 origin, Vec2 scale) {
    const Mat4 toLocal = Inverse(frame);
    const glm::mat3 turnBack = glm::transpose(glm::mat3(frame));  // the frame only turns and moves
    for (size_t i = first; i + 2 < batch.vertices.size(); i += 3) {
        Vertex* corner = &batch.vertices[i];
        const Vec3 normal = turnBack * (corner[0].normal + corner[1].normal + corner[2].normal);
        for (int k = 0; k < 3; ++k)
            corner[k].uv = OnPlane(TransformPoint(toLocal, corner[k].position) - origin, normal) / scale;
    }
}

}  // namespace gw
