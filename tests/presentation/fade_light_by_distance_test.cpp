/*
 * Checks that lights dim as the player moves away, when the distance is measured again, and what
 * happens without a player. A small scene is loaded from text with the component's fields spliced
 * in, so the tests also go through the way fields and light references are read from a scene.
 * After that they move the player, run frames and read the intensities back from the lights.
 */
#include "presentation/fade_light_by_distance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/world.h"
#include "support/scene_text.h"

namespace gw {
namespace {

constexpr float kDt = 0.05f;

// A lamp at the origin with two lights and the player `distance` away along x.
struct LampWorld {
    World world;
    LogCapture log{world.GetLog()};

    // The fields are YAML text for the component's entry, and an empty string leaves its defaults.
    // With player false the object is still created but lacks the tag, so MovePlayer, which looks
    // it up by tag, is not for such a lamp.
    explicit LampWorld(const std::string& fields, float distance = 0, bool player = true) {
        // Registered before the load, because the scene text names the components by type.
        world.Types().Add<Light>();
        world.Types().Add<FadeLightByDistance>();
        LoadSceneText(world, R"(
objects:
  - name: Player
    tag: )" + std::string(player ? "Player" : "Untagged") +
                                 R"(
    position: [)" + std::to_string(distance) +
                                 R"(, 0, 0]
  - name: Lamp
    components:
      - {type: FadeLightByDistance, lightsToFade: [Lamp/Bulb, Lamp/Glow])" +
                                 (fields.empty() ? "" : ", " + fields) + R"(}
    children:
      - name: Bulb
        components: [{type: Light, intensity: 0.3}]
      - name: Glow
        components: [{type: Light, intensity: 0.3}]
)");
    }
    float Intensity(const char* light) const {
        return world.Find("Lamp")->GetTransform().Find(light)->GetObject().Get<Light>()->Intensity();
    }
    void MovePlayer(float x) { world.FindWithTag("Player")->GetTransform().SetPosition({x, 0, 0}); }
};

TEST(FadeLightByDistanceTest, IntensityFollowsTheDistanceBetweenNearAndFar) {
    struct Case {
        const char* what;
        std::string fields;
        float distance;
        float intensity;
    };
    const std::string custom = "brightnessMinMax: [0.5, 3], playerProximityMinMax: [2, 6]";
    const std::string equal = "playerProximityMinMax: [2, 2]";
    // With the custom fields, distance 3 is (3 - 2) / (6 - 2) = 0.25 of the way, which gives 3 -
    // 0.25 * 2.5 = 2.375. With equal distances there is no span to divide by: closer is full
    // brightness, and from that distance on it is the minimum.
    const Case cases[] = {
        {"defaults, on the spot", "", 0, 1},
        {"defaults, between", "", 0.25f, 0.75f},
        {"defaults, at the far end", "", 1, 0},
        {"defaults, beyond", "", 7, 0},
        {"inside near", custom, 1, 3},
        {"at near", custom, 2, 3},
        {"between", custom, 3, 2.375f},
        {"at far", custom, 6, 0.5f},
        {"beyond far", custom, 40, 0.5f},
        {"equal distances, inside", equal, 1.99f, 1},
        {"equal distances, at them", equal, 2, 0},
        {"equal distances, beyond", equal, 5, 0},
    };
    for (const Case& c : cases) {
        LampWorld lamp(c.fields, c.distance);
        lamp.world.Frame(kDt);
        // The lights are loaded at 0.3, which no case expects, so a light left untouched fails.
        EXPECT_NEAR(lamp.Intensity("Bulb"), c.intensity, 1e-5f) << c.what;
        EXPECT_NEAR(lamp.Intensity("Glow"), c.intensity, 1e-5f) << c.what;
        EXPECT_TRUE(lamp.log.Lines().empty()) << c.what;
    }
}

// Measured before the first frame, then every 0.15 s of scaled time; paused, the lights stay.
TEST(FadeLightByDistanceTest, ItLooksAgainEveryFifteenHundredthsOfASecond) {
    LampWorld lamp("", 0);
    lamp.world.Frame(kDt);
    EXPECT_FLOAT_EQ(lamp.Intensity("Bulb"), 1);
    lamp.MovePlayer(0.5f);
    lamp.world.Frame(kDt);  // 0.10 s
    lamp.world.Frame(kDt);  // 0.15 s: due
    // The due frame still shows the old value; the new measurement shows in the frame after it.
    EXPECT_FLOAT_EQ(lamp.Intensity("Bulb"), 1);
    lamp.world.Frame(kDt);
    EXPECT_FLOAT_EQ(lamp.Intensity("Bulb"), 0.5f);
    // Measured again, distance 2 would give 0. The ten frames make 0.5 s, more than three
    // intervals, but at time scale 0 none of it counts.
    lamp.MovePlayer(2);
    lamp.world.SetTimeScale(0);
    for (int frame = 0; frame < 10; ++frame)
        lamp.world.Frame(kDt);
    EXPECT_FLOAT_EQ(lamp.Intensity("Bulb"), 0.5f);
}

TEST(FadeLightByDistanceTest, WithoutAPlayerItSaysSoOnceAndLeavesTheLights) {
    LampWorld lamp("", 0, false);
    // Five frames make 0.25 s, longer than the 0.15 s interval, so a warning tied to the measuring
    // would come twice.
    for (int frame = 0; frame < 5; ++frame)
        lamp.world.Frame(kDt);
    EXPECT_FLOAT_EQ(lamp.Intensity("Bulb"), 0.3f);
    EXPECT_EQ(lamp.log.Lines(LogLevel::Warning),
              std::vector<std::string>{
                  "Lamp has no object tagged \"Player\" to measure; its lights stay as they are"});
}

}  // namespace
}  // namespace gw
