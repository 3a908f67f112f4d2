/*
 * Checks how a scene file's materials, lighting and sprite textures reach the loaded scene, and
 * what the loader reports when they are wrong. The fixture builds a temporary game folder with one
 * picture and registers the component types, and the tests then load scene text against it. Level
 * geometry comes back in SceneContents, while components are looked up in the world; both must
 * refer to the same loaded sprite. The error test loads bad texts one after another into the same
 * world and needs it to stay empty throughout.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/files/game_config.h"
#include "engine/files/scene_loader.h"
#include "platform/box_collider.h"
#include "platform/material.h"
#include "support/load_errors.h"
#include "support/png_file.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

// A game folder with one picture, for textures to name.
struct MaterialsAndLightingTest : ::testing::Test {
    World world;
    TempFolder folder;
    // Ground is declared here because the Floor shape names that layer, and an undeclared layer
    // name is a load error.
    GameConfig game =
        GameConfig::Parse("name: T\nlayers: {Default: 0, Ground: 6}\nscenes: [a]\n", "game.yaml");
    MaterialsAndLightingTest() {
        std::filesystem::create_directories(folder.Path() / "sprites");
        WritePng(folder.Path() / "sprites" / "brick.png", 4, 4, {170, 80, 55, 255});
        // The config was parsed from text, so its folder is set by hand; sprite paths such as
        // sprites/brick.png are resolved from it. The picture has to exist before a scene that
        // names it is loaded.
        game.folder = folder.Path();
        // A scene can only name component types the world knows; without these two lines \"type:
        // Material\" would be an error.
        world.Types().Add<BoxCollider>();
        world.Types().Add<Material>();
    }
    std::vector<std::string> Errors(const std::string& text) { return LoadErrors(world, game, text); }
};

// The assets come after the geometry that names them, as a file may write them.
TEST_F(MaterialsAndLightingTest, MaterialsAndTheSceneLookAreRead) {
    // Texture names can only be looked up once the assets at the end of the text are known, so
    // this load also covers forward references.
    SceneContents contents = SceneLoader(world, game)
                                 .Load(R"(
geometry:
  - {name: Floor, box: [10, 1, 10], layer: Ground, material: {texture: brick, scale: 2}}
  - {name: Wall, box: [4, 3, 1], material: {color: [0.5, 0.6, 0.7], scale: [1.5, 3]}}
  - {name: Door, box: [1, 2, 0.1], material: {texture: brick, color: [1, 0, 0, 0.5], unlit: true}}
  - {name: Plain, box: [1, 1, 1]}
lighting:
  ambient: [0.1, 0.1, 0.2]
  sky: [0.1, 0.12, 0.22]
  fog: [6, 40]
  sun: {color: [0.4, 0.45, 0.6], direction: [0, -3, 4]}
objects:
  - name: Counter
    components:
      - {type: BoxCollider, size: [2, 1, 0.6]}
      - {type: Material, color: [0.9, 0.9, 1], texture: brick, scale: [1.2, 2.2]}
  - name: Bare
    components: [{type: Material}]
assets:
  sprites:
    brick: {file: sprites/brick.png}
)",
                                       "s.yaml", 1);
    // Later checks compare this pointer, not pixels: users of \"brick\" must share the one loaded
    // sprite.
    const std::shared_ptr<const Sprite> brick = contents.sprites.at("brick");
    ASSERT_EQ(contents.geometry.size(), 4u);
    const std::optional<LevelMaterial>& floor = contents.geometry[0].material;
    ASSERT_TRUE(floor.has_value());
    EXPECT_EQ(floor->texture, brick);
    // A single number stands for both directions, so scale: 2 becomes (2, 2).
    EXPECT_EQ(floor->scale, Vec2(2, 2));
    // A color left out stays empty here rather than turning into white, so a user of the shape can
    // tell the two apart.
    EXPECT_FALSE(floor->color.has_value());
    const std::optional<LevelMaterial>& wall = contents.geometry[1].material;
    ASSERT_TRUE(wall.has_value());
    EXPECT_EQ(wall->texture, nullptr);
    // Three numbers give an opaque color: alpha is filled in as 1. The door below gives four and
    // keeps its 0.5.
    EXPECT_EQ(wall->color, (Color{0.5f, 0.6f, 0.7f, 1}));
    EXPECT_EQ(wall->scale, Vec2(1.5f, 3));
    const std::optional<LevelMaterial>& door = contents.geometry[2].material;
    ASSERT_TRUE(door.has_value());
    EXPECT_EQ(door->texture, brick);
    EXPECT_EQ(door->color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(door->scale, Vec2(1, 1));
    EXPECT_TRUE(door->unlit);
    EXPECT_FALSE(floor->unlit);
    // Without a material key there is no material at all, not one full of defaults.
    EXPECT_FALSE(contents.geometry[3].material.has_value());

    EXPECT_EQ(contents.ambient, (Color{0.1f, 0.1f, 0.2f, 1}));
    const SceneAtmosphere& look = contents.atmosphere;
    EXPECT_EQ(look.sky, (Color{0.1f, 0.12f, 0.22f, 1}));
    ASSERT_TRUE(look.fog.has_value());
    EXPECT_FLOAT_EQ(look.fog->start, 6);
    EXPECT_FLOAT_EQ(look.fog->end, 40);
    ASSERT_TRUE(look.sun.has_value());
    EXPECT_EQ(look.sun->color, (Color{0.4f, 0.45f, 0.6f, 1}));
    // The direction is stored with length 1: (0, -3, 4) has length 5 and becomes (0, -0.6, 0.8).
    // The division may round, hence the tolerance.
    EXPECT_NEAR(Distance(look.sun->direction, Vec3(0, -0.6f, 0.8f)), 0, 1e-6f);

    const Material* counter = world.Find("Counter")->Get<Material>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->texture, brick);
    EXPECT_EQ(counter->color, (Color{0.9f, 0.9f, 1, 1}));
    EXPECT_EQ(counter->scale.metres, Vec2(1.2f, 2.2f));
    const Material* bare = world.Find("Bare")->Get<Material>();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->texture, nullptr);
    // Unlike a shape's material, the component has a plain color, which is white when the file
    // gives none.
    EXPECT_EQ(bare->color, Color::White());
    EXPECT_EQ(bare->scale.metres, Vec2(1, 1));

    // A scene that says nothing of its look has the default sky, no fog and no sun.
    const SceneAtmosphere plain = SceneLoader(world, game).Load("objects: []\n", "t.yaml", 2).atmosphere;
    EXPECT_EQ(plain.sky, SceneAtmosphere::kDefaultSky);
    EXPECT_FALSE(plain.fog.has_value());
    EXPECT_FALSE(plain.sun.has_value());
}

// The position points at the offending value, or at the key when the key itself is unknown. The
// limits are tried from both sides of what is allowed: a scale of 0 or below, a fog whose far
// equals its near or whose near is negative, and a sun direction of length 0.
TEST_F(MaterialsAndLightingTest, BadMaterialsAndLightingAreOneLineErrorsWithTheirPlace) {
    // Appended after the geometry or objects, so it leaves the line numbers in the expected
    // messages alone. With it, \"brik\" is a misspelling; without it, even \"brick\" is unknown.
    const std::string assets = "assets:\n  sprites:\n    brick: {file: sprites/brick.png}\n";
    const std::pair<std::string, std::string> cases[] = {
        {"geometry:\n  - {name: House, box: [1, 1, 1], material: {texture: brik}}\n" + assets,
         "s.yaml:2:55: geometry: House: material: texture: no sprite 'brik' in assets"},
        {"geometry:\n  - {name: House, box: [1, 1, 1], material: {texture: brick}}\n",
         "s.yaml:2:55: geometry: House: material: texture: no sprite 'brick' in assets"},
        {"geometry:\n  - {name: A, box: [1, 1, 1], material: {scale: 0}}\n",
         "s.yaml:2:49: geometry: A: material: scale: expected a number above 0 or [width, height] above 0"},
        {"geometry:\n  - {name: A, box: [1, 1, 1], material: {scale: [2, -1]}}\n",
         "s.yaml:2:49: geometry: A: material: scale: expected a number above 0 or [width, height] above 0"},
        {"geometry:\n  - {name: A, box: [1, 1, 1], material: {scale: [2, 1, 1]}}\n",
         "s.yaml:2:49: geometry: A: material: scale: expected a number above 0 or [width, height] above 0"},
        {"geometry:\n  - {name: A, box: [1, 1, 1], material: {color: [1, red, 0]}}\n",
         "s.yaml:2:49: geometry: A: material: color: expected a list of 3 or 4 numbers"},
        {"geometry:\n  - {name: A, box: [1, 1, 1], material: {tint: [1, 0, 0]}}\n",
         "s.yaml:2:42: geometry: A: material: unknown key 'tint' (expected color, texture, scale, unlit)"},
        {"geometry:\n  - {name: A, box: [1, 1, 1], material: {unlit: maybe}}\n",
         "s.yaml:2:49: geometry: A: material: unlit: expected true or false"},
        {"geometry:\n  - {name: A, box: [1, 1, 1], material: {}}\n",
         "s.yaml:2:41: geometry: A: material: expected a mapping with one or more of color, texture, scale, unlit"},
        {"lighting: {fog: [10, 10]}\n",
         "s.yaml:1:17: lighting: fog: expected [near, far] in metres, near from 0 and far above near"},
        {"lighting: {fog: [-1, 10]}\n",
         "s.yaml:1:17: lighting: fog: expected [near, far] in metres, near from 0 and far above near"},
        {"lighting: {sun: {color: [1, 1, 1], direction: [0, 0, 0]}}\n",
         "s.yaml:1:47: lighting: sun: direction: expected a list of 3 numbers, not all 0"},
        {"lighting: {sun: {direction: [0, -1, 0]}}\n",
         "s.yaml:1:17: lighting: sun: needs a color and a direction"},
        {"lighting: {sun: {color: [1, 1, 1], direction: [0, -1, 0], size: 2}}\n",
         "s.yaml:1:59: lighting: sun: unknown key 'size' (expected color, direction)"},
        {"lighting: {sky: [0.1, 0.1, 0.2, 1]}\n",
         "s.yaml:1:17: lighting: sky: expected a list of 3 numbers (r, g, b)"},
        {"lighting: {moon: 1}\n",
         "s.yaml:1:12: lighting: unknown key 'moon' (expected ambient, sky, fog, sun)"},
        {"objects:\n  - name: A\n    components: [{type: Material, scale: [0, 1]}]\n",
         "s.yaml:3:42: A: Material.scale: value not accepted"},
        {"objects:\n  - name: A\n    components: [{type: Material, texture: brik}]\n" + assets,
         "s.yaml:3:44: A: Material.texture: expected the name of a sprite in the scene's assets (known: "
         "brick)"},
    };
    for (const auto& [text, error] : cases) {
        SCOPED_TRACE(text);
        // Comparing the whole list also proves that one mistake gives one message and no follow-up
        // errors.
        EXPECT_EQ(Errors(text), std::vector<std::string>{error});
        // A refused scene must leave no objects behind, which also gives the next case an empty
        // world to start from.
        EXPECT_EQ(world.ObjectCount(), 0u);
    }
}

}  // namespace
}  // namespace gw
