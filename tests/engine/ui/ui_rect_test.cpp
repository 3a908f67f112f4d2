/*
 * Loads small scenes from text and checks how a UI element's rectangle is read when it is given,
 * left out or malformed. LoadErrors returns the messages of a load, so an empty list means the
 * scene was accepted.
 */
#include "platform/ui_rect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/game_config.h"
#include "platform/ui_button.h"
#include "platform/ui_group.h"
#include "platform/world.h"
#include "support/load_errors.h"

namespace gw {
namespace {

TEST(UIRectTest, ScenesGiveRectanglesAsMappingsAndAnElementWithoutOneFillsTheCanvas) {
    World world;
    // The scene names its components by type, so both types are registered before it loads.
    world.Types().Add<UIGroup>();
    world.Types().Add<UIButton>();
    const GameConfig game = GameConfig::Parse("scenes: [s]\n", "game.yaml");
    EXPECT_EQ(LoadErrors(world, game, R"(
objects:
  - name: Canvas
    components: [{type: UIGroup}]
    children:
      - name: Start
        components: [{type: UIButton, rect: {x: 10, y: 20.5, width: 300, height: 0}}]
)"),
              std::vector<std::string>{});
    const UIRect filled = world.Find("Canvas")->Get<UIGroup>()->rect;
    EXPECT_EQ(filled.width, UIRect::kCanvasWidth);
    EXPECT_EQ(filled.height, UIRect::kCanvasHeight);
    const UIRect given = world.Find("Start")->Get<UIButton>()->rect;
    EXPECT_EQ(given.x, 10);
    EXPECT_EQ(given.y, 20.5f);
    EXPECT_EQ(given.width, 300);
    // A height of 0 is accepted; only a negative size is refused below.
    EXPECT_EQ(given.height, 0);

    EXPECT_EQ(LoadErrors(world, game, R"(
objects:
  - name: A
    components:
      - {type: UIGroup, rect: {x: 0, y: 0, width: -1, height: 5}}
      - {type: UIButton, rect: {x: 0, y: 0, width: 5}}
)"),
              (std::vector<std::string>{
                  "s.yaml:5:31: A: UIGroup.rect: a UIRect's width and height are 0 or more",
                  "s.yaml:6:32: A: UIButton.rect: a UIRect needs 'height'",
              }));
}

}  // namespace
}  // namespace gw
