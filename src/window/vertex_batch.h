#pragma once

#include <vector>

#include "platform/math.h"

namespace gw {

// One vertex of what the view draws: world position, normal (zero for unlit lines and overlays),
// straight-alpha colour and texture coordinates.
struct Vertex {
    Vec3 position;
    Vec3 normal;
    Color color;
    Vec2 uv{0};
};

// Triangles or lines gathered on the CPU each frame and drawn in one call: the scenes are small, and a
// fresh batch per frame keeps the GPU side free of any cache to keep in step with the world.
struct VertexBatch {
    std::vector<Vertex> vertices;

    void Clear() { vertices.clear(); }
    bool Empty() const { return vertices.empty(); }
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
        vertices.insert(vertices.end(), {a, b, c});
    }
    void Line(Vec3 from, Vec3 to, Color color) {
        vertices.push_back({from, Vec3(0), color});
        vertices.push_back({to, Vec3(0), color});
    }
};

}  // namespace gw
