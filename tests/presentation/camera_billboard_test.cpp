/*
 * Checks how a sprite turns toward a camera, how it is pushed toward it, and how the stepped mode
 * holds a turn back until the camera is far enough off. The tests set the component's fields,
 * place the camera and run frames, then compare the sprite's transform with values worked out by
 * hand. The stepped tests also read the angle logged in the frame. State carries over from frame
 * to frame within a world, so the order of camera positions matters in the push and step tests.
 */
#include "presentation/camera_billboard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/world.h"

namespace gw {
namespace {

constexpr float kDt = 0.1f;

void ExpectNear(Vec3 got, Vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// A sprite at (0, 1, 0) and the main camera somewhere around it.
struct CameraBillboardTest : ::testing::Test {
    World world;
    LogCapture log{world.GetLog()};
    SceneObject& cameraObject = world.CreateObject("Main Camera");
    SceneObject& sprite = world.CreateObject("Sprite");
    CameraBillboard* billboard = nullptr;

    CameraBillboardTest() {
        cameraObject.SetTag("MainCamera");
        cameraObject.AddComponent<Camera>();
        sprite.GetTransform().SetPosition({0, 1, 0});
    }
    // The fixture starts without the component; billboard stays null until a test calls this.
    CameraBillboard& Add() {
        billboard = &sprite.AddComponent<CameraBillboard>();
        return *billboard;
    }
    Transform& Self() { return sprite.GetTransform(); }
};

TEST_F(CameraBillboardTest, ItFacesTheCameraOnTheAxesItKeepsTurnedByItsOffset) {
    struct Axes {
        bool x, y, z;
    };
    struct Case {
        const char* what;
        Axes keep;
        Vec3 rotationOffset;
        Vec3 camera;  // the sprite stands at (0, 1, 0)
        Vec3 forward;
        Vec3 up;
    };
    // The sine and cosine of 45 degrees: from (0, 1, 0), a camera at (0, 6, 5) is as far up as it
    // is ahead.
    const float s = 0.70710677f;
    // The camera at (3, 6, 5) is 5 up and sqrt(9 + 25) = sqrt(34) away on the level, sqrt(59) in
    // all. The quotients are the sine and cosine of the pitch; x stays 0 because the heading is
    // kept.
    const float rise = 5 / std::sqrt(59.0f), run = std::sqrt(34.0f / 59);  // toward (3, 5, 5), pitch only
    const Case cases[] = {
        {"free: it tilts up to a camera above",
         {true, true, true},
         {0, 0, 0},
         {0, 6, 5},
         {0, s, s},
         {0, s, -s}},
        {"only y: it turns about the vertical and stays upright",
         {false, true, false},
         {0, 0, 0},
         {3, 5, 0},
         {1, 0, 0},
         {0, 1, 0}},
        {"only x: it tilts but never turns about y",
         {true, false, false},
         {0, 0, 0},
         {3, 6, 5},
         {0, rise, run},
         {0, run, -rise}},
        {"the offset turns in its own axes",
         {true, true, true},
         {0, 180, 0},
         {0, 1, 5},
         {0, 0, -1},
         {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case keeps one case's rotation from reaching the next; the
        // fixture's own objects take no part.
        World fresh;
        SceneObject& cam = fresh.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
        cam.GetTransform().SetPosition(c.camera);
        SceneObject& object = fresh.CreateObject("Sprite");
        object.GetTransform().SetPosition({0, 1, 0});
        CameraBillboard& b = object.AddComponent<CameraBillboard>();
        b.BillboardX = c.keep.x;
        b.BillboardY = c.keep.y;
        b.BillboardZ = c.keep.z;
        b.rotationOffset = c.rotationOffset;
        fresh.Frame(kDt);
        ExpectNear(object.GetTransform().Forward(), c.forward, "forward");
        // Forward alone would not show a roll about the view axis.
        ExpectNear(object.GetTransform().Up(), c.up, "up");
    }
}

TEST_F(CameraBillboardTest, ThePushTowardTheCameraStartsFromTheStartEveryFrame) {
    Add().OffsetToCamera = 0.5f;
    const Vec3 start = Self().Position();
    // The camera holds still for three frames first: a push added to the current position would
    // have reached 1.5 by then, not 0.5.
    for (const Vec3 camera : {Vec3(0, 1, 4), Vec3(0, 1, 4), Vec3(0, 1, 4), Vec3(-4, 3, 1), Vec3(2, -1, -6)}) {
        cameraObject.GetTransform().SetPosition(camera);
        world.Frame(kDt);
        // Half a unit from the start, toward the camera as the pushed sprite saw it.
        EXPECT_NEAR(Distance(Self().Position(), start), 0.5f, 1e-5f);
        // Only the sign is checked, since the direction is measured from the pushed position and
        // can differ from the line between start and camera.
        EXPECT_GT(Dot(Self().Position() - start, camera - start), 0);
    }
    // Back in front, it settles straight in front within a few frames.
    cameraObject.GetTransform().SetPosition({0, 1, 4});
    // The sprite is at least 3.5 from the camera, so a sideways error e becomes at most 0.5 * e /
    // 3.5, a seventh, in the next frame. Six frames bring even 0.5 below 0.00001.
    for (int frame = 0; frame < 6; ++frame)
        world.Frame(kDt);
    ExpectNear(Self().Position(), {0, 1, 0.5f}, "in front");
}

// Each frame of the stepped mode logs how far the camera is off the sprite's forward axis.
TEST_F(CameraBillboardTest, SteppedItTurnsOnlyOnceTheCameraIsFarEnoughOff) {
    CameraBillboard& b = Add();
    b.Step = 30;
    b.IgnoreHeight = true;
    b.BillboardX = b.BillboardZ = false;  // upright, so that its forward axis stays level
    // Heading 0 is +z, hence the sine for x and the cosine for z.
    const auto offAt = [](float degrees) {
        return Vec3(10 * std::sin(degrees * kDeg2Rad), 7, 10 * std::cos(degrees * kDeg2Rad));
    };
    struct Case {
        float cameraAt;  // degrees about y, with the sprite facing +z; high above, which IgnoreHeight drops
        float logged;
        float facing;  // the sprite's heading after the frame
    };
    // The cases build on each other, as the sprite keeps its heading. At 31 it is more than 30 off
    // and turns; at 50 it is 50 - 31 = 19 off and stays; at 65 it is 34 off and turns again. The
    // logged angle is the one before the turn.
    const Case cases[] = {{0, 0, 0}, {20, 20, 0}, {29, 29, 0}, {31, 31, 31}, {50, 19, 31}, {65, 34, 65}};
    for (const Case& c : cases) {
        log.Clear();
        cameraObject.GetTransform().SetPosition(offAt(c.cameraAt));
        world.Frame(kDt);
        const std::vector<std::string> lines = log.Lines(LogLevel::Information);
        // An assertion that stops the test, because the next check reads the first line.
        ASSERT_EQ(lines.size(), 1u) << c.cameraAt;
        EXPECT_NEAR(std::stof(lines[0]), c.logged, 1e-3f) << c.cameraAt;
        EXPECT_NEAR(Self().EulerAngles().y, c.facing, 1e-3f) << c.cameraAt;
    }
}

TEST_F(CameraBillboardTest, SteppedWithAnOffsetItSnapsEveryFrame) {
    CameraBillboard& b = Add();
    b.Step = 30;
    b.rotationOffset = {0, 45, 0};
    cameraObject.GetTransform().SetPosition({10, 1, 0});
    // The camera is at heading 90. The first frame turns the sprite from 0 to 90 + 45 = 135, which
    // leaves the camera 45 off its forward axis. That is again more than the step of 30, so the
    // later frames turn too, but from the camera's heading: adding the offset to the current one
    // would give 180.
    for (const float logged : {90.0f, 45.0f, 45.0f}) {
        log.Clear();
        world.Frame(kDt);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NEAR(std::stof(log.Lines()[0]), logged, 1e-3f);
        // Turned to the camera and 45 degrees past it every time.
        EXPECT_NEAR(Self().EulerAngles().y, 135, 1e-3f) << logged;
    }
}

TEST_F(CameraBillboardTest, AGivenCameraWinsOverTheMainOneAndWithoutAnyItWarnsOnceAndStays) {
    SceneObject& other = world.CreateObject("Other");
    other.GetTransform().SetPosition({5, 1, 0});
    // A transform is enough here: this object has neither a Camera component nor the main camera's
    // tag.
    Add().trackingCamera = other.GetTransform();
    cameraObject.GetTransform().SetPosition({0, 1, 5});
    world.Frame(kDt);
    ExpectNear(Self().Forward(), {1, 0, 0}, "toward the given camera");

    World bare;
    LogCapture bareLog(bare.GetLog());
    SceneObject& alone = bare.CreateObject("Alone");
    alone.AddComponent<CameraBillboard>();
    bare.Frame(kDt);
    // A second frame, in which an unlimited warning would be logged again.
    bare.Frame(kDt);
    EXPECT_EQ(bareLog.Lines(), std::vector<std::string>{
                                   "Alone has no camera to face: none is given and there is no main camera"});
    ExpectNear(alone.GetTransform().Forward(), {0, 0, 1}, "unturned");
}

}  // namespace
}  // namespace gw
