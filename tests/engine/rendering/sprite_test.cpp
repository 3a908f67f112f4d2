/*
 * Checks that swatches and lights bring out-of-range input into range: colours to 0 to 1, sides to
 * 1 to kMaxSide, intensity and range to at least 0, with NaN read as 0.
 */
#include <gtest/gtest.h>

#include "platform/light.h"
#include "platform/sprite.h"
#include "platform/world.h"

namespace gw {
namespace {

TEST(SpriteTest, SwatchesClampTheirColourAndSides) {
    const auto sprite = Sprite::Swatch("glow", {2, 0.5f, -1, 1}, 0, Sprite::kMaxSide + 10, -3);
    EXPECT_EQ(sprite->Name(), "glow");
    EXPECT_EQ(sprite->Width(), 1);
    EXPECT_EQ(sprite->Height(), Sprite::kMaxSide);
    EXPECT_FLOAT_EQ(sprite->PixelsPerUnit(), Sprite::kDefaultPixelsPerUnit);
    // Channels are held in 255ths: 0.5 * 255 = 127.5 rounds up to 128, while 2 becomes 1 and -1
    // becomes 0.
    EXPECT_EQ(sprite->PixelAt(0, Sprite::kMaxSide - 1), (Color{1, 128 / 255.0f, 0, 1}));
    EXPECT_EQ(sprite->Pixels().size(), size_t(Sprite::kMaxSide) * 4);
}

TEST(LightTest, IntensityAndRangeAreNeverBelowZero) {
    World world;
    Light& light = world.CreateObject("Lamp").AddComponent<Light>();
    const float cases[][2] = {{2.5f, 2.5f}, {-1, 0}, {NAN, 0}};
    for (const auto& [in, out] : cases) {
        light.SetIntensity(in);
        light.SetRange(in);
        EXPECT_FLOAT_EQ(light.Intensity(), out) << in;
        EXPECT_FLOAT_EQ(light.Range(), out) << in;
    }
}

}  // namespace
}  // namespace gw
