#include <gtest/gtest.h>

#include "report/map_shapes.h"
#include "report/map_view.h"

namespace gw {
namespace {

// A 20 m by 10 m world in a 400 by 400 picture at (100, 50): 20 units a metre, centred up and down.
TEST(MapViewTest, NorthIsUpAndEastIsRight) {
    const MapView view({-10, 0}, {10, 10}, 100, 50, 400, 400);
    EXPECT_EQ(view.Scale(), 20);
    const struct {
        Vec3 world;
        double x, y;
    } cases[] = {
        {{-10, 5, 10}, 100, 150},  // north-west corner; height does not matter
        {{10, 0, 0}, 500, 350},    // south-east corner
        {{0, 0, 5}, 300, 250},     // the middle
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(view.X(c.world), c.x);
        EXPECT_DOUBLE_EQ(view.Y(c.world), c.y);
    }
}

TEST(MapViewTest, APointStillGetsAView) {
    const MapView view({3, 3}, {3, 3}, 0, 0, 100, 50);
    EXPECT_EQ(view.Scale(), 50);
    EXPECT_DOUBLE_EQ(view.X({3, 0, 3}), 50);
    EXPECT_DOUBLE_EQ(view.Y({3, 0, 3}), 25);
}

TEST(MapShapesTest, TheOutlineOfABoxSeenFromAbove) {
    // A cube's eight corners are four seen from above; inner and repeated points drop out.
    std::vector<Vec3> points;
    for (float y : {0.0f, 2.0f})
        for (Vec3 p : {Vec3(0, y, 1), Vec3(1, y, 0), Vec3(0, y, -1), Vec3(-1, y, 0), Vec3(0.2f, y, 0.1f)})
            points.push_back(p);
    std::vector<Vec2> outline;
    for (Vec3 p : ConvexHullXZ(points))
        outline.push_back({p.x, p.z});
    EXPECT_EQ(outline, (std::vector<Vec2>{{-1, 0}, {0, -1}, {1, 0}, {0, 1}}));
}

}  // namespace
}  // namespace gw
