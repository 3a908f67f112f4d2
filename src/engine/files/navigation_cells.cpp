/*
 * Estimates how large a navigation grid a level would need, from the horizontal bounding box of
 * its vertices. The overload for shapes gathers all world vertices into one list and passes it to
 * the overload for coordinates, so the empty ground between distant shapes counts too.
 */
#include "engine/files/navigation_cells.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gw {

void AppendWorldVertices(const LevelShape& shape, std::vector<float>& xyz) {
    auto push = [&](Vec3 local) {
        const Vec3 p = shape.position + Rotate(shape.rotation, local);
        xyz.insert(xyz.end(), {p.x, p.y, p.z});
    };
    if (shape.kind == LevelShape::Kind::Box) {
        const Vec3 half = shape.size * 0.5f;
        // Corner 5, binary 101, is +x, -y, +z.
        for (int corner = 0; corner < 8; ++corner)
            push({corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                  corner & 4 ? half.z : -half.z});
    } else {
        for (Vec3 v : shape.vertices)
            push(v);
    }
}

double NavigationCells(std::span<const float> xyz, float cellSize) {
    if (xyz.empty()) return 0;
    double low[3], high[3];
    for (int axis = 0; axis < 3; ++axis)
        low[axis] = high[axis] = xyz[size_t(axis)];
    for (size_t i = 0; i < xyz.size(); ++i) {
        const double v = xyz[i];
        // Stops here because min and max would not carry a NaN reliably; infinity exceeds every
        // finite limit a caller compares with.
        if (!std::isfinite(v)) return std::numeric_limits<double>::infinity();
        low[i % 3] = std::min(low[i % 3], v);
        high[i % 3] = std::max(high[i % 3], v);
    }
    const double cell = cellSize;
    // Only x and z count, as columns run along y. With cells of 0.5, a level 10.2 wide and 4 deep
    // gives 21 * 8 = 168. The product stays a double, so huge levels cannot overflow an integer.
    return std::ceil((high[0] - low[0]) / cell) * std::ceil((high[2] - low[2]) / cell);
}

double NavigationCells(std::span<const LevelShape> shapes, float cellSize) {
    std::vector<float> xyz;
    for (const LevelShape& shape : shapes)
        AppendWorldVertices(shape, xyz);
    return NavigationCells(xyz, cellSize);
}

}  // namespace gw
