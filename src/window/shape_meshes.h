#pragma once

#include <span>

#include "platform/math.h"
#include "window/vertex_batch.h"

namespace gw {

// Triangles of the shapes the view draws, placed by a model matrix (position, rotation, scale).
void AddBox(VertexBatch& batch, const Mat4& model, Vec3 center, Vec3 size, Color color);
void AddSphere(VertexBatch& batch, const Mat4& model, Vec3 center, float radius, Color color);
// Along the model's y axis, `height` end to end.
void AddCapsule(VertexBatch& batch, const Mat4& model, Vec3 center, float radius, float height, Color color);
// Three indices a triangle; triangles naming a vertex the mesh lacks are left out.
void AddMesh(VertexBatch& batch, const Mat4& model, std::span<const Vec3> vertices,
             std::span<const int> triangles, Color color);

// Lines: the edges of a box and three circles of a sphere, for the debug overlay.
void AddBoxEdges(VertexBatch& lines, const Mat4& model, Vec3 center, Vec3 size, Color color);
void AddSphereRings(VertexBatch& lines, const Mat4& model, Vec3 center, float radius, Color color);

}  // namespace gw
