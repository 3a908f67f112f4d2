/*
 * Turns simple shapes and indexed meshes into world-space vertices and appends them to the
 * caller's batch. Filled shapes send each corner through a Placement, which moves the point and
 * turns its normal. Spheres and capsules are both stacks of bands between rings of one unit
 * sphere. The mesh and the two line shapes transform points directly, since a mesh normal comes
 * from its placed corners and lines carry none. Nothing is kept between calls.
 */
#include "window/shape_meshes.h"

#include <array>
#include <cmath>
#include <numbers>

namespace gw {

namespace {

// Segment 16 lands on segment 0 again, which closes each band.
constexpr int kSegments = 16;  // around a sphere or a capsule
// Must stay even: a capsule is cut at ring kRings / 2, which has to be the equator.
constexpr int kRings = 8;      // from pole to pole

// Normals go through the inverse transpose, so that a stretched box still shades by its faces.
struct Placement {
    // Held by reference, so the matrix must outlive the placement.
    const Mat4& model;
    glm::mat3 normals;

    // The 3x3 part drops the translation and must be invertible. With a scale of (2, 1, 1), a
    // normal along (1, 1, 0) turns towards (0.5, 1, 0), still square to the stretched surface; the
    // plain matrix would tilt it to (2, 1, 0).
    explicit Placement(const Mat4& m) : model(m), normals(glm::transpose(glm::inverse(glm::mat3(m)))) {}
    Vertex At(Vec3 local, Vec3 normal, Color color) const {
        return {TransformPoint(model, local), Normalize(normals * normal), color};
    }
};

// A point of the unit sphere, which is also its normal there. Ring 0 is the +y pole and ring 8 the
// -y pole; segment 0 faces +z, so ring 4 with segment 4 gives (1, 0, 0).
Vec3 OnSphere(int ring, int segment) {
    const float polar = float(std::numbers::pi) * float(ring) / kRings;
    const float around = 2 * float(std::numbers::pi) * float(segment) / kSegments;
    return {std::sin(polar) * std::sin(around), std::cos(polar), std::sin(polar) * std::cos(around)};
}

// A band of quads between two rings of points, each with its own normals.
void Band(VertexBatch& batch, const Placement& place, const std::array<Vec3, 2>& offsets, int ringA,
          int ringB, float radius, Vec3 center, Color color) {
    // Corners 0 and 1 lie on ring A and take the first offset, 2 and 3 on ring B the second. At a
    // pole two corners meet, so one of the quad's two triangles has no area.
    for (int s = 0; s < kSegments; ++s) {
        const Vec3 n[4] = {OnSphere(ringA, s), OnSphere(ringA, s + 1), OnSphere(ringB, s + 1),
                           OnSphere(ringB, s)};
        Vertex v[4];
        for (int k = 0; k < 4; ++k)
            v[k] = place.At(center + (k < 2 ? offsets[0] : offsets[1]) + n[k] * radius, n[k], color);
        batch.Triangle(v[0], v[2], v[1]);
        batch.Triangle(v[0], v[3], v[2]);
    }
}

}  // namespace

void AddBox(VertexBatch& batch, const Mat4& model, Vec3 center, Vec3 size, Color color) {
    const Placement place(model);
    const Vec3 half = size * 0.5f;
    // Each face by its normal and two axes along it, wound clockwise seen from outside (left-handed).
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            Vec3 n(0);
            n[axis] = sign;
            Vec3 u(0), v(0);
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
            // Swapping the axes on the negative side keeps u x v equal to n, so both faces of a
            // pair wind alike about their normals.
            if (sign < 0) std::swap(u, v);
            // The product is taken by component: a size of (2, 4, 6) puts the +y face 2 from the
            // center.
            const Vec3 c = center + n * half;
            const Vec3 du = u * half, dv = v * half;
            const Vertex a = place.At(c - du - dv, n, color), b = place.At(c + du - dv, n, color);
            const Vertex d = place.At(c - du + dv, n, color), e = place.At(c + du + dv, n, color);
            batch.Triangle(a, d, e);
            batch.Triangle(a, e, b);
        }
    }
}

void AddSphere(VertexBatch& batch, const Mat4& model, Vec3 center, float radius, Color color) {
    const Placement place(model);
    for (int r = 0; r < kRings; ++r)
        Band(batch, place, {Vec3(0), Vec3(0)}, r, r + 1, radius, center, color);
}

void AddCapsule(VertexBatch& batch, const Mat4& model, Vec3 center, float radius, float height, Color color) {
    const Placement place(model);
    // Half the length of the straight part: a height of 2 with a radius of 0.5 gives 0.5, so the
    // poles end at 1 and -1. A height below the diameter gives 0, which leaves a plain sphere.
    const float straight = std::max(height - 2 * radius, 0.0f) / 2;
    const Vec3 top(0, straight, 0), bottom(0, -straight, 0);
    for (int r = 0; r < kRings / 2; ++r)
        Band(batch, place, {top, top}, r, r + 1, radius, center, color);
    // Both rings are the equator and only the offsets differ, which makes the cylinder wall with
    // level normals.
    Band(batch, place, {top, bottom}, kRings / 2, kRings / 2, radius, center, color);
    for (int r = kRings / 2; r < kRings; ++r)
        Band(batch, place, {bottom, bottom}, r, r + 1, radius, center, color);
}

void AddMesh(VertexBatch& batch, const Mat4& model, std::span<const Vec3> vertices,
             std::span<const int> triangles, Color color) {
    // One or two indices left over at the end are ignored.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        Vec3 p[3];
        bool inside = true;
        for (size_t k = 0; k < 3; ++k) {
            const int index = triangles[i + k];
            // Once one index fails, the later corners are not looked up either. The sign is tested
            // before the cast, which would turn a negative index into a huge one.
            inside = inside && index >= 0 && size_t(index) < vertices.size();
            if (inside) p[k] = TransformPoint(model, vertices[size_t(index)]);
        }
        if (!inside) continue;
        // One normal for all three corners gives flat shading.
        const Vec3 n = Normalize(Cross(p[1] - p[0], p[2] - p[0]));
        batch.Triangle({p[0], n, color}, {p[1], n, color}, {p[2], n, color});
    }
}

void AddBoxEdges(VertexBatch& lines, const Mat4& model, Vec3 center, Vec3 size, Color color) {
    const Vec3 half = size * 0.5f;
    // Each bit picks the positive side of one axis: 5 is +x, -y, +z.
    auto corner = [&](int bits) {
        const Vec3 local = center + Vec3(bits & 1 ? half.x : -half.x, bits & 2 ? half.y : -half.y,
                                         bits & 4 ? half.z : -half.z);
        return TransformPoint(model, local);
    };
    for (int bits = 0; bits < 8; ++bits) {
        for (int axis : {1, 2, 4}) {
            // Drawing only from the end whose bit is clear gives each of the 12 edges once.
            if ((bits & axis) == 0) lines.Line(corner(bits), corner(bits | axis), color);
        }
    }
}

void AddSphereRings(VertexBatch& lines, const Mat4& model, Vec3 center, float radius, Color color) {
    constexpr int kSteps = 32;
    for (int axis = 0; axis < 3; ++axis) {
        for (int s = 0; s < kSteps; ++s) {
            // A point on the circle around `axis`; step 32 comes back to step 0 and closes it.
            auto point = [&](int step) {
                const float a = 2 * float(std::numbers::pi) * float(step) / kSteps;
                Vec3 p(0);
                p[(axis + 1) % 3] = std::cos(a) * radius;
                p[(axis + 2) % 3] = std::sin(a) * radius;
                return TransformPoint(model, center + p);
            };
            lines.Line(point(s), point(s + 1), color);
        }
    }
}

}  // namespace gw
