#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/files/navigation_cells.h"

namespace gw {
namespace {

LevelShape Box(Vec3 position, Vec3 size, Quat rotation = Identity()) {
    LevelShape box;
    box.position = position;
    box.size = size;
    box.rotation = rotation;
    return box;
}

LevelShape Mesh(Vec3 position, std::vector<Vec3> vertices) {
    LevelShape mesh;
    mesh.kind = LevelShape::Kind::Mesh;
    mesh.position = position;
    mesh.vertices = std::move(vertices);
    return mesh;
}

// What the loader refuses a level for and what the mesh builder refuses to build: width by depth in
// whole cells, the height left out, every shape placed in the world first.
TEST(NavigationCellsTest, CountsTheColumnsTheWholeLevelSpans) {
    struct Case {
        const char* level;
        std::vector<LevelShape> shapes;
        float cellSize;
        double cells;
    };
    const Case cases[] = {
        {"nothing", {}, 0.2f, 0},
        {"one floor", {Box({0, 0, 0}, {10, 1, 10})}, 0.2f, 50 * 50},
        {"a part cell counts whole", {Box({0, 0, 0}, {2.5f, 40, 1})}, 1, 3 * 1},
        {"turned", {Box({0, 0, 0}, {1, 1, 1}, Euler(0, 45, 0))}, 0.5f, 3 * 3},
        {"apart", {Box({0, 0, 0}, {1, 1, 1}), Box({9.5f, 3, 0}, {1, 1, 1})}, 1, 11 * 1},
        {"mesh", {Mesh({1, 0, 0}, {{0, 0, 0}, {3, 5, 0}, {0, 0, 2}})}, 1, 3 * 2},
        {"not finite",
         {Box({std::numeric_limits<float>::infinity(), 0, 0}, {1, 1, 1})},
         1,
         std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(NavigationCells(c.shapes, c.cellSize), c.cells);
    }
}

}  // namespace
}  // namespace gw
