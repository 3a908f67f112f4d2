/*
 * Checks that ChangeBrightnessLOL mixes the dark and light colours by a blend value and puts the
 * result in the world's ambient light, using colours read from scene text and then the defaults.
 */
#include "settings/scuffed_brightness.h"

#include <gtest/gtest.h>

#include "platform/world.h"
#include "support/scene_text.h"

namespace gw {
namespace {

TEST(ScuffedBrightnessTest, TheAmbientColourBlendsFromDarkToLightWithinTheEnds) {
    World world;
    world.Types().Add<ScuffedBrightness>();
    LoadSceneText(world, R"(
objects:
  - name: Brightness
    components:
      - {type: ScuffedBrightness, darkColor: [0, 0.2, 0.4, 0], lightColor: [1, 0.6, 0.4, 1]}
)");
    ScuffedBrightness& brightness = *world.Find("Brightness")->Get<ScuffedBrightness>();
    // At 0.25 red is 0.25, green 0.2 + 0.25 * 0.4 = 0.3, and blue stays 0.4 as both ends agree.
    // Blends of 1.5 and -1 are held to 1 and 0.
    const struct {
        float blend;
        Color ambient;
    } rows[] = {
        {0, {0, 0.2f, 0.4f, 0}},    {1, {1, 0.6f, 0.4f, 1}},  {0.25f, {0.25f, 0.3f, 0.4f, 0.25f}},
        {1.5f, {1, 0.6f, 0.4f, 1}}, {-1, {0, 0.2f, 0.4f, 0}},
    };
    for (const auto& row : rows) {
        brightness.ChangeBrightnessLOL(row.blend);
        const Color got = world.GetLighting().AmbientColor();
        EXPECT_NEAR(got.r, row.ambient.r, 1e-6f) << row.blend;
        EXPECT_NEAR(got.g, row.ambient.g, 1e-6f) << row.blend;
        EXPECT_NEAR(got.b, row.ambient.b, 1e-6f) << row.blend;
        EXPECT_NEAR(got.a, row.ambient.a, 1e-6f) << row.blend;
    }
}

TEST(ScuffedBrightnessTest, LeftAloneBothColoursAreClear) {
    World world;
    ScuffedBrightness& brightness = world.CreateObject("Brightness").AddComponent<ScuffedBrightness>();
    // With both ends clear, a halfway blend is clear too.
    brightness.ChangeBrightnessLOL(0.5f);
    EXPECT_EQ(world.GetLighting().AmbientColor(), Color::Clear());
}

}  // namespace
}  // namespace gw
