#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/files/scene_contents.h"

class dtNavMesh;

namespace gw {

// Which Detour polygon flag stands for each navigation area. Detour has 16 flag bits for our 32 areas:
// areas 0..15 keep their own bit, higher ones take bits no area of the mesh uses.
struct NavAreaFlags {
    static constexpr int kNotWalkable = 1;  // area 1, as in the common engine convention

    std::array<uint16_t, 32> flagOf{};  // 0 for areas the mesh does not hold
    bool shared = false;                // more than 16 areas, so some share a bit

    uint16_t FromMask(int areaMask) const;  // query include flags for a mask with a bit per area
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct BuiltNavMesh {
    NavMeshPtr mesh;  // null when nothing is walkable or the build failed
    NavAreaFlags areas;
    std::string error;  // why the build failed; empty for a level with nothing walkable
};

// Turns static level geometry into a Detour mesh with Recast's single-tile pipeline: boxes and meshes
// rasterised, filtered, split into regions, traced into polygons and given a height detail mesh.
class NavMeshBuilder {
  public:
    explicit NavMeshBuilder(const NavMeshSettings& settings) : settings_(settings) {}

    void Add(std::span<const LevelShape> shapes);
    BuiltNavMesh Build() const;  // refuses a level of more than kMaxNavigationCells

  private:
    void AddTriangle(int a, int b, int c, int area);

    NavMeshSettings settings_;
    std::vector<float> vertices_;       // world space, x y z
    std::vector<int> triangles_;        // three vertex indices each
    std::vector<uint8_t> recastAreas_;  // per triangle: area + 1, or 0 where nothing stands
};

}  // namespace gw
