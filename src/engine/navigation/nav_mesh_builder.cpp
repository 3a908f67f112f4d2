/*
 * Turns level shapes into a single-tile Detour navigation mesh. Shapes are first flattened into
 * one shared list of world-space vertices and triangles, each triangle with an area number that
 * already carries the slope decision, so the settings must be in place before any are added. Build
 * then runs that list through Recast's voxel, region, contour and polygon stages and packs the
 * result for Detour, along with a table from areas to polygon flags. Failures come back as error
 * text; a null mesh with no error set means there was nothing to walk on.
 */
#include "engine/navigation/nav_mesh_builder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/files/navigation_cells.h"

namespace gw {

namespace {

// One deleter with an overload per Recast type, so that each early return in Build frees whatever
// stages it had reached.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// A box's faces as two triangles each, over its corners as AppendWorldVertices orders them.
constexpr int kBoxTriangles[12][3] = {{0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5}, {0, 4, 5}, {0, 5, 1},
                                      {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}};

}  // namespace

// Also frees the tile data, which Build hands to the mesh with DT_TILE_FREE_DATA.
void NavMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

// Areas from 16 up may sit on any free low bit, so the mask is translated area by area rather than
// cut to 16 bits. If area 20 was given bit 1, a mask of areas 0 and 20 becomes flags 1 | 2 = 3.
// The unsigned cast keeps the shift well defined for masks such as -1.
uint16_t NavAreaFlags::FromMask(int areaMask) const {
    uint16_t flags = 0;
    for (int area = 0; area < 32; ++area) {
        if ((uint32_t(areaMask) >> area & 1u) != 0) flags |= flagOf[size_t(area)];
    }
    return flags;
}

void NavMeshBuilder::Add(std::span<const LevelShape> shapes) {
    for (const LevelShape& shape : shapes) {
        // Taken before the append, because a shape's indices count from its own first vertex: with
        // 24 floats stored, the next shape's corner 0 is vertex 8.
        const int first = int(vertices_.size() / 3);
        AppendWorldVertices(shape, vertices_);
        if (shape.kind == LevelShape::Kind::Box) {
            for (const auto& t : kBoxTriangles)
                AddTriangle(first + t[0], first + t[1], first + t[2], shape.area);
        } else {
            // Indices left over after the last full triple are ignored.
            for (size_t i = 0; i + 2 < shape.triangles.size(); i += 3) {
                AddTriangle(first + shape.triangles[i], first + shape.triangles[i + 1],
                            first + shape.triangles[i + 2], shape.area);
            }
        }
    }
}

void NavMeshBuilder::AddTriangle(int a, int b, int c, int area) {
    auto at = [&](int i) {
        return Vec3(vertices_[size_t(i) * 3], vertices_[size_t(i) * 3 + 1], vertices_[size_t(i) * 3 + 2]);
    };
    // The normal is left unnormalised, so the slope test scales the cosine by its length instead.
    // At a 45 degree limit (0.707) a 30 degree ramp passes with 0.866 and a 60 degree one fails
    // with 0.5. Zero-area triangles have no direction and are never walkable.
    const Vec3 normal = Cross(at(b) - at(a), at(c) - at(a));
    const float length = Length(normal);
    // Scene meshes wind either way, so a surface is walkable from above whichever way it faces.
    const bool flatEnough =
        length > 0 && std::abs(normal.y) >= std::cos(settings_.agentSlope * kDeg2Rad) * length - 1e-6f;
    const bool walkable = flatEnough && area != NavAreaFlags::kNotWalkable && area >= 0 && area < 32;
    triangles_.insert(triangles_.end(), {a, b, c});
    // Areas are stored one higher because 0 is Recast's null area, which would make area 0
    // unwalkable. Unwalkable triangles are kept, since they still block space and headroom when
    // voxelised.
    recastAreas_.push_back(walkable ? uint8_t(area + 1) : uint8_t(RC_NULL_AREA));
}

BuiltNavMesh NavMeshBuilder::Build() const {
    BuiltNavMesh built;
    if (triangles_.empty()) return built;
    const NavMeshSettings& s = settings_;
    // Before Recast sizes its grid in ints.
    if (NavigationCells(vertices_, s.cellSize) > kMaxNavigationCells) {
        built.error =
            fmt::format("the level spans more than {:.0f} cells of {} m", kMaxNavigationCells, s.cellSize);
        return built;
    }
    // False turns off Recast's own logging and timers; callers learn of failures through the error
    // text.
    rcContext context(false);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Height and radius round up and climb rounds down, so voxel rounding never favours the agent:
    // with 0.2 m cells, a height of 1.9 becomes 10 cells and a climb of 0.5 becomes 2. Recast
    // needs at least 3 cells of height.
    cfg.walkableHeight = std::max(3, int(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = int(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    // 12 m expressed in cells, 48 of them at a cell size of 0.25.
    cfg.maxEdgeLen = int(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    const int vertexCount = int(vertices_.size() / 3);
    const int triangleCount = int(recastAreas_.size());
    rcCalcBounds(vertices_.data(), vertexCount, cfg.bmin, cfg.bmax);
    // Voxel tops round up to the next cell: floors at whole multiples of the cell height then land on
    // the surface itself rather than a cell above it.
    cfg.bmin[1] = std::floor(cfg.bmin[1] / cfg.ch) * cfg.ch + cfg.ch * 0.01f;
    // With a cell height of 0.2 and a lowest point of 0, the base becomes 0.002 - 0.2 = -0.198. A
    // floor at 0 is then 0.99 cells up, rounds to 1 and comes out at 0.002.
    cfg.bmin[1] -= cfg.ch;
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width <= 0 || cfg.height <= 0) {
        built.error = "the level is too far out for its size to be measured in cells";
        return built;
    }

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&context, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        built.error = "out of memory for the height field";
        return built;
    }
    if (!rcRasterizeTriangles(&context, vertices_.data(), vertexCount, triangles_.data(), recastAreas_.data(),
                              triangleCount, *solid, cfg.walkableClimb)) {
        built.error = "the geometry could not be rasterised";
        return built;
    }
    // This filter makes low steps walkable again, and the next two take spans away. Run last, it
    // could restore spans they had rejected.
    rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    // The order matters: the area shrinks by the agent's radius before distances are measured, and
    // the regions grow from those distances.
    if (!compact ||
        !rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact) ||
        !rcErodeWalkableArea(&context, cfg.walkableRadius, *compact) ||
        !rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        built.error = "the walkable regions could not be found";
        return built;
    }
    // The compact field holds all that later stages need, so this memory goes early.
    solid.reset();

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!contours || !polys || !detail ||
        !rcBuildContours(&context, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) ||
        !rcBuildPolyMesh(&context, *contours, cfg.maxVertsPerPoly, *polys) ||
        !rcBuildPolyMeshDetail(&context, *polys, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *detail)) {
        built.error = "the walkable regions could not be traced into polygons";
        return built;
    }
    if (polys->npolys == 0) return built;  // nothing walkable
    if (polys->nverts >= 0xffff) {
        built.error = fmt::format("{} mesh vertices, more than one mesh can hold", polys->nverts);
        return built;
    }

    // Areas in use keep their own flag bit below 16; the others take bits nobody uses.
    std::array<bool, 32> used{};
    // Polygons come only from walkable spans, so their stored areas are 1 to 32 and the index
    // stays in range.
    for (int i = 0; i < polys->npolys; ++i)
        used[polys->areas[i] - 1u] = true;
    uint16_t taken = 0;
    for (int area = 0; area < 16; ++area) {
        if (used[size_t(area)]) {
            built.areas.flagOf[size_t(area)] = uint16_t(1u << area);
            taken |= uint16_t(1u << area);
        }
    }
    // Runs after the low areas have claimed their bits. With areas 0 and 20 in use, 20 gets bit 1.
    // Once all 16 are taken, further areas double up on bit 15 and `shared` records that flags no
    // longer tell them apart.
    for (int area = 16; area < 32; ++area) {
        if (!used[size_t(area)]) continue;
        int bit = 0;
        while (bit < 16 && (taken >> bit & 1u) != 0)
            ++bit;
        built.areas.shared |= bit == 16;
        if (bit == 16) bit = 15;
        built.areas.flagOf[size_t(area)] = uint16_t(1u << bit);
        taken |= uint16_t(1u << bit);
    }
    // Undoes the offset of one from AddTriangle, so Detour sees the level's own area numbers.
    for (int i = 0; i < polys->npolys; ++i) {
        polys->areas[i] = uint8_t(polys->areas[i] - 1);
        polys->flags[i] = built.areas.flagOf[polys->areas[i]];
    }

    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour takes these in world units, not in the rounded cell counts given to Recast.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        built.error = "Detour refused the polygons";
        return built;
    }
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        // The mesh owns the data only once init succeeds, so on failure it is freed here.
        dtFree(data);
        built.error = "Detour could not load the mesh";
        return built;
    }
    built.mesh = std::move(mesh);
    return built;
}

}  // namespace gw
