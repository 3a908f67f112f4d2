/*
 * Checks that a volume's weight is held between 0 and 1, whether it is set through SetWeight or
 * through the reflected "weight" field.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/post_process_volume.h"
#include "platform/world.h"

namespace gw {
namespace {

TEST(PostProcessVolumeTest, WeightStaysWithinZeroAndOne) {
    World world;
    PostProcessVolume& volume = world.CreateObject("Volume").AddComponent<PostProcessVolume>();
    EXPECT_FLOAT_EQ(volume.Weight(), 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN fails every ordered comparison, so a plain clamp could pass it through; here it must
    // become 0.
    const float cases[][2] = {{0.4f, 0.4f}, {-0.5f, 0}, {1.5f, 1}, {nan, 0}, {INFINITY, 1}};
    for (const auto& [in, out] : cases) {
        volume.SetWeight(in);
        EXPECT_FLOAT_EQ(volume.Weight(), out) << in;
    }
    const FieldInfo* weight = TypeOf<PostProcessVolume>().FindField("weight");
    // Fatal on null, because the next lines dereference it.
    ASSERT_NE(weight, nullptr);
    ASSERT_TRUE(weight->set(volume, Value(2.0f)));
    EXPECT_EQ(weight->get(volume), Value(1.0f)) << "scene data goes through the same clamp";
}

}  // namespace
}  // namespace gw
