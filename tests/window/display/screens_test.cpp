#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/type_catalog.h"
#include "engine/files/game_config.h"
#include "engine/scenes/scene_system.h"
#include "engine/ui/ui_placement.h"
#include "platform/scene_object.h"
#include "platform/text_label.h"
#include "platform/ui_image.h"
#include "platform/world.h"
#include "shot_reading.h"
#include "support/temp_folder.h"
#include "window/ui_hit.h"

namespace gw {
namespace {

// Every screen and place of the game as a player meets it, pictured at a moment of its scene's demo
// track, and checked for what can be told cheaply and surely: the window drew a picture of many colours,
// and each labelled element shows text inside its box. No picture is compared pixel for pixel.
struct Screen {
    std::string name, scene, track;
    double at;
    std::vector<std::string> labelled;  // object paths of buttons, toggles and labels with a rectangle
    std::optional<Region> grain;        // where a textured surface fills the picture
};

std::ostream& operator<<(std::ostream& out, const Screen& screen) {
    return out << screen.name;
}

const Screen kScreens[] = {
    {"Title", "title", "title-demo", 0.3, {"Canvas/Menu/Start", "Canvas/Menu/Settings", "Canvas/Menu/Quit"}},
    {"Settings",
     "title",
     "title-demo",
     3.2,
     {"Canvas/Settings/Heading", "Canvas/Settings/ResolutionCaption", "Canvas/Settings/Resolutions/R1",
      "Canvas/Settings/TextSizeCaption", "Canvas/Settings/Cutscene", "Canvas/Settings/Back"}},
    {"YardAtDusk", "yard", "yard-demo", 1.0, {}, Region{0, 0.75f, 1, 1}},
    {"HouseHall", "house", "house-demo", 8.0, {"Canvas/GalleryIcon"}, Region{0, 0.75f, 1, 1}},
    // The house as the yard's front door leads into it: the yard's textures gone, the house's in place.
    {"HouseAfterTheYard", "yard", "yard-demo", 20.5, {}, Region{0, 0.75f, 1, 1}},
    {"NotePrompt", "house", "house-demo", 2.3, {"Note1/Prompt"}},
    {"Note", "house", "house-demo", 2.9, {"Canvas/NotePopup/Text", "Canvas/NotePopup/Return"}},
    {"Gallery",
     "house",
     "house-demo",
     21.9,
     {"Canvas/Gallery/Heading", "Canvas/Gallery/Entry1", "Canvas/Gallery/Entry4"}},
    {"KeypadAfterAWrongCode", "house", "house-demo", 32.4, {"Canvas/KeypadUI/Buttons/Close"}},
    {"Contract", "contract", "contract-demo", 1.0, {}},
    {"ContractWon", "contract", "contract-demo", 36.6, {"Canvas/Win", "Canvas/Win/Done", "Canvas/Win/Next"}},
    {"Diner", "diner", "diner-demo", 4.0, {"Canvas/ClockCaption", "Canvas/ServeBo", "Canvas/Waiter"}},
    {"Kill", "kill", "kill-demo", 1.0, {"Canvas/WhatHappened", "Canvas/Retry", "Canvas/GiveUp"}},
    {"Ending", "ending", "ending-demo", 6.8, {"Canvas/TheEnd", "Canvas/TheEnd/Team", "Canvas/Quit"}},
};

std::string Source(const std::string& path) {
    return std::string(GW_SOURCE_DIR) + "/" + path;
}

// Where the scene file puts an element on the canvas, as the window places it: a button's, toggle's or
// slider's rectangle, else its label's or its image's.
std::optional<UIRect> PlacedInScene(const std::string& scene, const std::string& path) {
    World world;
    RegisterAllTypes(world.Types());
    SceneSystem& scenes =
        world.AddService(std::make_unique<SceneSystem>(world, GameConfig::Load(Source("game/game.yaml"))));
    scenes.LoadFirstScene(scene);
    std::optional<UIRect> placed;
    world.VisitObjects([&](SceneObject& object) {
        if (placed || object.Path() != path) return;
        for (const auto& component : object.Components()) {
            if ((placed = ControlRect(*component))) return;
        }
        if (const TextLabel* label = object.Get<TextLabel>()) {
            placed = PlacedRect(object, label->rect);
        } else if (const UIImage* image = object.Get<UIImage>()) {
            placed = PlacedRect(object, image->rect);
        }
    });
    return placed;
}

// A picture of the scene at `at` seconds of its demo track, with a new player's settings.
std::shared_ptr<const Sprite> ShotOfDemo(const TempFolder& folder, const std::string& scene,
                                         const std::string& track, double at) {
    PlayOptions options;
    options.run.scene = scene;
    options.run.game = Source("game/game.yaml");
    options.run.input = Source("game/input/" + track + ".input.yaml");
    options.run.settings = (folder.Path() / "settings.yaml").string();
    options.run.screenshot = (folder.Path() / "shot.png").string();
    options.at = at;
    options.mute = true;
    return TakeShot(options);
}

Region OnCanvas(const UIRect& rect) {
    return {rect.x / UIRect::kCanvasWidth, rect.y / UIRect::kCanvasHeight,
            (rect.x + rect.width) / UIRect::kCanvasWidth, (rect.y + rect.height) / UIRect::kCanvasHeight};
}

float Luminance(Color c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// Text is strokes that stand apart from what lies under them: a few pixels of the box, not all of it,
// far from its middling brightness.
float TextShare(const Sprite& shot, Region box) {
    std::vector<float> light;
    for (int y = int(box.top * 720); y < int(box.bottom * 720); ++y)
        for (int x = int(box.left * 1280); x < int(box.right * 1280); ++x)
            light.push_back(Luminance(shot.PixelAt(x, y)));
    if (light.empty()) return 0;
    std::vector<float> sorted = light;
    std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
    const float median = sorted[sorted.size() / 2];
    const auto strokes =
        std::count_if(light.begin(), light.end(), [&](float l) { return std::abs(l - median) > 0.25f; });
    return float(strokes) / float(light.size());
}

// The share of a region's pixels that stand apart from the pixel to their right or below: the lines of
// boards, bricks and blades of grass, where a plain surface only shades smoothly.
float GrainShare(const Sprite& shot, Region r) {
    int edges = 0, all = 0;
    for (int y = int(r.top * 720); y + 1 < int(r.bottom * 720); ++y)
        for (int x = int(r.left * 1280); x + 1 < int(r.right * 1280); ++x, ++all) {
            const float here = Luminance(shot.PixelAt(x, y));
            const float step = std::max(std::abs(here - Luminance(shot.PixelAt(x + 1, y))),
                                        std::abs(here - Luminance(shot.PixelAt(x, y + 1))));
            edges += step > 0.02f ? 1 : 0;
        }
    return all == 0 ? 0 : float(edges) / float(all);
}

// The share of the picture its commonest colour takes, colours counted to a sixteenth of each channel.
float CommonestShare(const Sprite& shot) {
    std::map<int, int> counts;
    for (int y = 0; y < shot.Height(); y += 2)
        for (int x = 0; x < shot.Width(); x += 2) {
            const Color c = shot.PixelAt(x, y);
            ++counts[int(c.r * 15.99f) * 256 + int(c.g * 15.99f) * 16 + int(c.b * 15.99f)];
        }
    int most = 0;
    for (const auto& [colour, count] : counts)
        most = std::max(most, count);
    return float(most) / float((shot.Width() / 2) * (shot.Height() / 2));
}

class ScreensTest : public ::testing::TestWithParam<Screen> {
  protected:
    TempFolder folder;
};

TEST_P(ScreensTest, DrawsItsPictureWithTextInEveryLabelledBox) {
    const Screen& screen = GetParam();
    const auto shot = ShotOfDemo(folder, screen.scene, screen.track, screen.at);
    ASSERT_NE(shot, nullptr);
    EXPECT_LT(CommonestShare(*shot), 0.9f) << "the picture is one colour";
    if (screen.grain) {
        EXPECT_GT(GrainShare(*shot, *screen.grain), 0.1f) << "the surface there is plain";
    }
    for (const std::string& path : screen.labelled) {
        const std::optional<UIRect> placed = PlacedInScene(screen.scene, path);
        ASSERT_TRUE(placed.has_value()) << path << " is no element with a rectangle in " << screen.scene;
        const float text = TextShare(*shot, OnCanvas(*placed));
        EXPECT_GT(text, 0.01f) << path << " shows no text";
        EXPECT_LT(text, 0.6f) << path << " is covered, not lettered";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ScreensTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) { return info.param.name; });

// The keypad answers a wrong code with a red flash over its panel.
TEST(KeypadScreenTest, AWrongCodeFlashesThePanelRed) {
    TempFolder folder;
    const auto shot = ShotOfDemo(folder, "house", "house-demo", 32.4);  // just after the wrong entry
    ASSERT_NE(shot, nullptr);
    const std::optional<UIRect> panel = PlacedInScene("house", "Canvas/KeypadUI");
    ASSERT_TRUE(panel.has_value());
    const Color mean = MeanOf(*shot, OnCanvas(*panel));
    EXPECT_GT(mean.r, 1.8f * mean.g) << "the panel is not red";
    EXPECT_GT(mean.r, 1.8f * mean.b) << "the panel is not red";
}

}  // namespace
}  // namespace gw
