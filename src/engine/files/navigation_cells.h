#pragma once

#include <span>
#include <vector>

#include "engine/files/scene_contents.h"

namespace gw {

// The most voxel columns (width by depth, in cells of the settings' cell size) a level may make:
// 2048 by 2048, a few hundred megabytes and seconds of building at most.
inline constexpr double kMaxNavigationCells = 2048.0 * 2048.0;

// A shape's vertices in world space, appended as x y z: a box's eight corners by sign bits (x = 1,
// y = 2, z = 4), a mesh's own vertices in their order.
void AppendWorldVertices(const LevelShape& shape, std::vector<float>& xyz);

// The voxel columns that world-space vertices (x y z) span; infinity when a coordinate is not finite.
double NavigationCells(std::span<const float> xyz, float cellSize);
double NavigationCells(std::span<const LevelShape> shapes, float cellSize);

}  // namespace gw
