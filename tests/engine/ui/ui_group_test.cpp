/*
 * Checks that a group's alpha starts at 1 and is held between 0 and 1 whatever it is given.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ui_group.h"
#include "platform/world.h"

namespace gw {
namespace {

TEST(UIGroupTest, AlphaStaysWithinZeroAndOne) {
    World world;
    UIGroup& group = world.CreateObject("Overlay").AddComponent<UIGroup>();
    EXPECT_FLOAT_EQ(group.Alpha(), 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Not-a-number has no place in the range and comes out as 0, while infinity is cut to 1.
    const float cases[][2] = {{0.4f, 0.4f}, {-0.5f, 0}, {1.5f, 1}, {nan, 0}, {INFINITY, 1}};
    for (const auto& [in, out] : cases) {
        group.SetAlpha(in);
        EXPECT_FLOAT_EQ(group.Alpha(), out) << in;
    }
}

}  // namespace
}  // namespace gw
