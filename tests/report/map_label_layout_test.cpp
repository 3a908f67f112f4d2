#include "report/map_label_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace gw {
namespace {

using Box = MapLabelLayout::Box;

bool Overlap(const Box& a, const Box& b) {
    return std::min(a.right, b.right) > std::max(a.left, b.left) &&
           std::min(a.bottom, b.bottom) > std::max(a.top, b.top);
}

// However many labels crowd one place, none covers another or a mark, and none leaves the map: the
// nearest go beside their point, the next ones farther out on a leader, and the rest are left out.
TEST(MapLabelLayoutTest, PlacedLabelsNeverOverlapAndTheRestAreLeftOut) {
    const Box bounds{0, 0, 400, 300};
    MapLabelLayout layout(bounds);
    const std::vector<Box> marks = {{190, 140, 210, 160}, {230, 140, 250, 160}, {150, 100, 170, 120}};
    for (const Box& mark : marks)
        layout.Reserve(mark);
    std::vector<MapLabelLayout::Spot> placed;
    int leftOut = 0;
    for (int i = 0; i < 80; ++i) {
        // All about the same point, some near the map's edge.
        const double x = i % 5 == 0 ? 395 : 200, y = i % 7 == 0 ? 5 : 150;
        if (const std::optional<MapLabelLayout::Spot> spot = layout.Place(x, y, 10, 90 + i % 3 * 30, 18)) {
            placed.push_back(*spot);
        } else {
            ++leftOut;
        }
    }
    ASSERT_GT(placed.size(), 20u);
    EXPECT_GT(leftOut, 0);
    EXPECT_FALSE(placed.front().leader);  // the first has room beside its point
    EXPECT_TRUE(placed.back().leader);
    for (size_t i = 0; i < placed.size(); ++i) {
        const Box& a = placed[i].box;
        EXPECT_GE(a.left, bounds.left);
        EXPECT_GE(a.top, bounds.top);
        EXPECT_LE(a.right, bounds.right);
        EXPECT_LE(a.bottom, bounds.bottom);
        for (const Box& mark : marks)
            EXPECT_FALSE(Overlap(a, mark)) << "label " << i << " covers a mark";
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(Overlap(a, placed[j].box)) << "labels " << j << " and " << i;
    }
}

// A label keeps out of the circle around its point and goes right of it when it can.
TEST(MapLabelLayoutTest, ALabelGoesBesideItsPointOutsideItsMark) {
    MapLabelLayout layout({0, 0, 400, 300});
    const std::optional<MapLabelLayout::Spot> spot = layout.Place(100, 100, 10, 60, 16);
    ASSERT_TRUE(spot);
    EXPECT_FALSE(spot->leader);
    EXPECT_GE(spot->box.left, 110);
    EXPECT_LT(spot->box.top, 100);
    EXPECT_GT(spot->box.bottom, 100);
    // Nothing fits a map smaller than the label.
    MapLabelLayout tiny({0, 0, 50, 50});
    EXPECT_FALSE(tiny.Place(25, 25, 5, 60, 16));
}

}  // namespace
}  // namespace gw
