/*
 * Tests how SpriteBlend turns an animator's DrawDirection value into one of five sprites. The
 * blend sits on the parent, while the animator it reads and the renderer it writes to sit on a
 * child, so it has to find both below itself. Pick is checked alone first, then through whole
 * frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/sprite_blend.h"
#include "platform/world.h"

namespace gw {
namespace {

struct SpriteBlendTest : ::testing::Test {
    World world;
    SceneObject& npc = world.CreateObject("Npc");
    SceneObject& drawing = world.CreateObject("Drawing", &npc.GetTransform());
    SpriteRenderer& renderer = drawing.AddComponent<SpriteRenderer>();
    Animator& animator = drawing.AddComponent<Animator>();
    SpriteBlend* blend = nullptr;

    SpriteBlendTest() {
        animator.floatParameters = {"DrawDirection"};
        World::CreationBatch batch(world);
        blend = &npc.AddComponent<SpriteBlend>();
        for (int i = 0; i < 5; ++i)
            blend->sprites.push_back(Sprite::Swatch("side" + std::to_string(i), Color::White(), 1, 1, 100));
    }
};

TEST_F(SpriteBlendTest, TheParameterPicksADrawingAndTheSecondHalfPicksThemBackwards) {
    // With five sprites the plain picks match the value times 5, rounded down: 0.75 gives 3.75, so
    // 3. Mirrored, each half runs through all five: 0.75 is 0.25 from the end, and 0.25 * 2 * 5 =
    // 2.5 gives 2. The value 1 stays on the last index in plain mode, and values below 0 or NaN
    // give 0.
    const struct {
        float value;
        size_t mirrored, plain;
    } cases[] = {{0, 0, 0},     {0.1f, 1, 0},  {0.125f, 1, 0}, {0.25f, 2, 1}, {0.5f, 4, 2},
                 {0.75f, 2, 3}, {0.95f, 0, 4}, {1, 0, 4},      {-3, 0, 0},    {NAN, 0, 0}};
    for (const auto& c : cases) {
        blend->mirrored = true;
        EXPECT_EQ(blend->Pick(c.value), c.mirrored) << c.value;
        blend->mirrored = false;
        EXPECT_EQ(blend->Pick(c.value), c.plain) << c.value;
    }
}

TEST_F(SpriteBlendTest, LateInEachFrameTheRendererFoundUnderItShowsThePick) {
    animator.SetFloat("DrawDirection", 0.5f);  // seen from the front
    world.Frame(1.0f / 60);
    ASSERT_NE(renderer.sprite, nullptr);
    // A value of 0.5 gives index 4 when mirrored and 2 when plain, so this also shows that
    // mirrored is on by default.
    EXPECT_EQ(renderer.sprite->Name(), "side4");
    animator.SetFloat("DrawDirection", 0.25f);  // from its left
    world.Frame(1.0f / 60);
    EXPECT_EQ(renderer.sprite->Name(), "side2");

    blend->sprites.clear();  // nothing to show: the renderer keeps what it has
    world.Frame(1.0f / 60);
    EXPECT_EQ(renderer.sprite->Name(), "side2");
}

}  // namespace
}  // namespace gw
