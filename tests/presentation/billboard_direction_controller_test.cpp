/*
 * Checks that the side from which the main camera sees a character sets both the animator's
 * direction value and the sprite's mirroring. The tests place the camera, run a frame so that the
 * controller updates, then read the animator and the sprite. The first uses the fixture's complete
 * character; the second builds a world of its own where these components are partly or wholly
 * absent, and reads the captured errors.
 */
#include "presentation/billboard_direction_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/world.h"

namespace gw {
namespace {

constexpr float kDt = 0.1f;

// A character turned to face +x, its sprite and animation controller on a child, and the main camera.
struct BillboardDirectionTest : ::testing::Test {
    // The world comes first because the capture and the references below are initialised from it
    // in order of declaration; the drawing likewise needs its parent to exist.
    World world;
    LogCapture log{world.GetLog()};
    SceneObject& camera = world.CreateObject("Main Camera");
    SceneObject& character = world.CreateObject("Grumlo");
    SceneObject& drawing = world.CreateObject("Drawing", &character.GetTransform());
    SpriteRenderer& sprite = drawing.AddComponent<SpriteRenderer>();
    Animator& animator = drawing.AddComponent<Animator>();

    BillboardDirectionTest() {
        camera.SetTag("MainCamera");
        camera.AddComponent<Camera>();
        character.GetTransform().SetPosition({2, 0, 3});
        character.GetTransform().SetEulerAngles({0, 90, 0});
        animator.floatParameters = {"DrawDirection"};
        // Neither the sprite nor the animator is handed over: the controller has to find them on
        // the child.
        character.AddComponent<BillboardDirectionController>();
    }
};

// Seen from each of eight sides: the character's back is toward -x, its left toward +z.
TEST_F(BillboardDirectionTest, TheSideTheCameraSeesFromPicksTheDrawingAndTheRightHalfMirrors) {
    struct Case {
        const char* side;
        Vec3 offset;  // of the camera from the character
        float angle;
    };
    // Angles run from the back round by the left, and the animator gets them as a fraction of a
    // full turn: 90 becomes 0.25. Straight above there is no horizontal direction, and 0 is
    // expected.
    const Case cases[] = {
        {"behind", {-4, 1, 0}, 0},        {"behind on the left", {-4, 1, 4}, 45},
        {"left", {0, 1, 4}, 90},          {"in front on the left", {4, 1, 4}, 135},
        {"in front", {4, 1, 0}, 180},     {"in front on the right", {4, 1, -4}, 225},
        {"right", {0, 1, -4}, 270},       {"behind on the right", {-4, 1, -4}, 315},
        {"straight above", {0, 6, 0}, 0},
    };
    for (const Case& c : cases) {
        camera.GetTransform().SetPosition(character.GetTransform().Position() + c.offset);
        world.Frame(kDt);
        EXPECT_NEAR(animator.GetFloat("DrawDirection"), c.angle / 360, 1e-4f) << c.side;
        EXPECT_EQ(sprite.flipX, c.angle >= 180) << c.side;
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(BillboardDirectionTest, WithoutASpriteOrAnAnimatorItSaysSoOnceAndDrawsWhatItHas) {
    World bare;
    LogCapture bareLog(bare.GetLog());
    SceneObject& cam = bare.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    cam.GetTransform().SetPosition({0, 0, 5});
    SceneObject& lonely = bare.CreateObject("Lonely");
    SpriteRenderer& only = lonely.AddComponent<SpriteRenderer>();
    lonely.AddComponent<BillboardDirectionController>();
    SceneObject& empty = bare.CreateObject("Empty");
    empty.AddComponent<BillboardDirectionController>();
    // Three frames, so that an error repeated per frame would show up in the list.
    for (int frame = 0; frame < 3; ++frame)
        bare.Frame(kDt);
    EXPECT_EQ(bareLog.Lines(LogLevel::Error),
              (std::vector<std::string>{"Lonely has no valid animator assigned!",
                                        "Empty has no valid sprite renderer assigned!",
                                        "Empty has no valid animator assigned!"}));
    EXPECT_TRUE(only.flipX);  // seen from the front
}

}  // namespace
}  // namespace gw
