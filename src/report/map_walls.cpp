/*
 * Turns a scene's boxes into convex outlines seen from above, each with a height range, and
 * shortens sight lines against them. The constructor gathers the outlines and the level's extent
 * once. Clip then works in fractions of the line, asking Inside where each outline is crossed and
 * keeping the smallest cut.
 */
#include "report/map_walls.h"

#include <algorithm>
#include <limits>

#include "report/map_painter.h"
#include "report/map_shapes.h"

namespace gw {

namespace {

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// The part [enter, leave] of the line a + t d, t in [0, 1], inside a convex outline (counter-clockwise);
// false when it misses.
bool Inside(const std::vector<Vec2>& corners, Vec2 a, Vec2 d, float& enter, float& leave) {
    enter = 0, leave = 1;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vec2 e0 = corners[i], e1 = corners[(i + 1) % corners.size()];
        // The edge turned a quarter clockwise, which points outward only because the corners run
        // counter-clockwise.
        const Vec2 outward{e1.y - e0.y, -(e1.x - e0.x)};
        const float num = Dot(outward, a - e0), den = Dot(outward, d);
        if (den == 0) {
            if (num > 0) return false;  // alongside, outside
            continue;
        }
        const float t = -num / den;
        // Moving against the outward normal enters this edge's half-plane, moving along it leaves.
        // For a square from (0,0) to (2,2), a = (1,-1) and d = (0,4), the bottom edge gives 2/8 =
        // 0.25 and the top 6/8 = 0.75.
        if (den < 0) {
            enter = std::max(enter, t);
        } else {
            leave = std::min(leave, t);
        }
        if (enter > leave) return false;
    }
    return true;
}

}  // namespace

MapWalls::MapWalls(const RunTrace& trace) {
    Vec2 minimum{std::numeric_limits<float>::max()}, maximum{-std::numeric_limits<float>::max()};
    for (const RunTrace::Geometry& g : trace.scene.geometry) {
        if (!g.box) continue;
        const std::vector<Vec3> corners = BoxCorners(g.size, g.position, g.rotation);
        Outline wall{{}, std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
        for (const Vec3& p : corners) {
            wall.bottom = std::min(wall.bottom, p.y);
            wall.top = std::max(wall.top, p.y);
            minimum = {std::min(minimum.x, p.x), std::min(minimum.y, p.z)};
            maximum = {std::max(maximum.x, p.x), std::max(maximum.y, p.z)};
        }
        // Ground is skipped only after its corners have widened the level's extent.
        if (MapPainter::IsGround(g)) continue;
        for (const Vec3& p : ConvexHullXZ(corners))
            wall.corners.push_back({p.x, p.z});
        if (wall.corners.size() >= 3) walls_.push_back(std::move(wall));
    }
    // Without a box the extent keeps its inverted start values, and Clip then applies no edge.
    bounded_ = minimum.x <= maximum.x;
    minimum_ = minimum;
    maximum_ = maximum;
}

Vec3 MapWalls::Clip(Vec3 from, Vec3 to) const {
    const Vec2 a{from.x, from.z}, d = Vec2{to.x, to.z} - a;
    float cut = 1;
    for (const Outline& wall : walls_) {
        if (from.y < wall.bottom || from.y > wall.top) continue;  // under or over it
        float enter = 0, leave = 1;
        // An enter of 0 means the line starts in or on the outline.
        if (Inside(wall.corners, a, d, enter, leave) && enter > 0) cut = std::min(cut, enter);
    }
    if (bounded_) {
        const std::vector<Vec2> level{minimum_, {maximum_.x, minimum_.y}, maximum_, {minimum_.x, maximum_.y}};
        float enter = 0, leave = 1;
        // A line that misses the level altogether collapses to its start.
        cut = Inside(level, a, d, enter, leave) ? std::min(cut, leave) : 0;
    }
    return from + (to - from) * cut;
}

}  // namespace gw
