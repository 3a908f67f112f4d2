#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/play_command.h"
#include "platform/sprite.h"
#include "shot_reading.h"
#include "support/temp_folder.h"
#include "window/view_camera.h"

namespace gw {
namespace {

// A dusk street from eyes at 1.7 m looking along +z: a floor textured in a warm colour, a lamp low over it
// to the left, a sun from behind the camera, and two grey walls, one near and one far in the fog.
constexpr const char* kScene = R"(
geometry:
  - {name: Floor, box: [20, 1, 80], position: [0, -0.5, 30], material: {texture: boards, scale: 2}}
  - {name: NearWall, box: [3, 3, 0.5], position: [3, 1.5, 10]}
  - {name: FarWall, box: [8, 6, 0.5], position: [-6, 3, 34]}
lighting:
  ambient: [0.1, 0.1, 0.1]
  sky: [0.1, 0.12, 0.22]
  fog: [5, 40]
  sun: {color: [0.5, 0.5, 0.5], direction: [0, -0.5, 1]}
assets:
  sprites:
    boards: {swatch: {color: [0.9, 0.5, 0.3], size: [16, 16]}}
objects:
  - name: Eyes
    tag: MainCamera
    position: [0, 1.7, 0]
    components: [{type: Camera}]
  - name: Lamp
    position: [-4, 0.8, 6]
    components: [{type: Light, color: [1, 0.9, 0.7], intensity: 2, range: 3}]
)";
constexpr Color kSky{0.1f, 0.12f, 0.22f, 1};
constexpr int kWidth = 1280, kHeight = 720;

// The mean colour of the pixels within `radius` pixels of where a world point shows in the picture.
Color MeanAround(const Sprite& shot, Vec3 point, int radius) {
    ViewCamera eyes;
    eyes.position = {0, 1.7f, 0};
    eyes.nearClip = 0.3f;
    Vec2 at;
    EXPECT_TRUE(eyes.Project(point, float(kWidth) / kHeight, at));
    const int cx = int(at.x * kWidth), cy = int(at.y * kHeight);
    Color sum{0, 0, 0, 0};
    int count = 0;
    for (int y = cy - radius; y <= cy + radius; ++y) {
        for (int x = cx - radius; x <= cx + radius; ++x) {
            const Color c = shot.PixelAt(x, y);
            sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 1};
            ++count;
        }
    }
    return {sum.r / float(count), sum.g / float(count), sum.b / float(count), 1};
}

float Brightness(Color c) {
    return c.r + c.g + c.b;
}

float Away(Color a, Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST(SceneLookTest, TheLampLightsItsFloorAndFogSinksTheFarWallIntoTheSky) {
    TempFolder folder;
    folder.Write("scenes/street.scene.yaml", kScene);
    PlayOptions options;
    options.run.game = folder.Write("game.yaml", "name: T\nscenes: [street]\n");
    options.run.scene = "street";
    options.run.settings = (folder.Path() / "settings.yaml").string();
    options.run.screenshot = (folder.Path() / "street.png").string();
    options.at = 0.3;
    options.mute = true;
    const auto shot = TakeShot(options);
    ASSERT_NE(shot, nullptr);

    // Floor under the lamp and floor as far off to the right: the same fog, the same sun.
    const Color lit = MeanAround(*shot, {-4, 0, 6}, 12), unlit = MeanAround(*shot, {4, 0, 6}, 12);
    EXPECT_GT(Brightness(lit), 1.5f * Brightness(unlit));
    // The picture, not the level's plain green: warm boards.
    EXPECT_GT(unlit.r, unlit.g + 0.05f);
    EXPECT_GT(unlit.g, unlit.b);

    const Color near = MeanAround(*shot, {3, 1.5f, 9.7f}, 20), far = MeanAround(*shot, {-6, 3, 33.7f}, 20);
    EXPECT_GT(Away(near, kSky), 0.2f);
    EXPECT_LT(Away(far, kSky), 0.5f * Away(near, kSky));
    EXPECT_LT(Away(MeanAround(*shot, {0, 12, 60}, 20), kSky), 0.02f);  // the scene's own sky
}

}  // namespace
}  // namespace gw
