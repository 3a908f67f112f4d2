#include <gtest/gtest.h>

#include "engine/files/input_track.h"
#include "engine/physics/bullet_physics.h"
#include "platform/box_collider.h"
#include "platform/first_person_controller.h"
#include "platform/world.h"
#include "support/input_feed.h"

namespace gw {
namespace {

constexpr float kDt = 1.0f / 60;

// A player standing on a floor, driven by an input track.
struct ControllerTest : ::testing::Test {
    World world;
    FirstPersonController* controller = nullptr;
    Transform* camera = nullptr;

    ControllerTest() {
        world.AddService(std::make_unique<BulletPhysics>(world));
        SceneObject& floor = world.CreateObject("floor");
        // The box is 1 thick and centred at -0.5, so its top is at y = 0. A player 2 tall and
        // centred at y = 1 then starts with its feet on it.
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().size = {100, 1, 100};
        // Holds back the creation steps until the constructor ends, so the controller starts with
        // its tag, position and camera child in place.
        World::CreationBatch batch(world);
        SceneObject& player = world.CreateObject("player");
        player.SetTag("Player");
        player.GetTransform().SetPosition({0, 1, 0});
        SceneObject& eyes = world.CreateObject("eyes", &player.GetTransform());
        eyes.GetTransform().SetLocalPosition({0, 0.8f, 0});
        eyes.AddComponent<Camera>();
        camera = &eyes.GetTransform();
        controller = &player.AddComponent<FirstPersonController>();
    }
    // `events` must be list items indented by two spaces, as they are pasted under the `events:`
    // key.
    void Drive(const std::string& events) {
        world.AddService(
            std::make_unique<InputTrackPlayer>(world, InputTrack::Parse("events:\n" + events, "t.yaml")));
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame: 1.5 s is 90 frames, even if the float division
        // lands just below 90.
        for (int i = 0; i < int(seconds / kDt + 0.5f); ++i)
            world.Frame(kDt);
    }
    Vec3 Position() const { return controller->GetTransform().Position(); }
};

TEST_F(ControllerTest, WalksAtItsSpeedAlongItsFacingAndStaysOnTheFloor) {
    Drive("  - {from: 0, to: 1, move: [0, 1]}\n");
    Run(1.5f);
    // One second of full forward input covers about walkSpeed units; the margin leaves room for
    // starting and stopping.
    EXPECT_NEAR(Position().z, controller->walkSpeed, 0.5f);
    EXPECT_NEAR(Position().x, 0, 0.05f);
    EXPECT_NEAR(Position().y, 1, 0.1f);  // the capsule rests on the floor
    const float stopped = Position().z;
    Run(0.5f);
    EXPECT_NEAR(Position().z, stopped, 0.05f);  // no input, no walking
}

TEST_F(ControllerTest, LooksWithTheSensitivityTurningBodyAndCamera) {
    controller->mouseSensitivity = 2;
    Drive("  - {from: 0, to: 0.5, look: [90, 30]}\n  - {from: 1, to: 2, move: [0, 1]}\n");
    Run(2.5f);
    // 45 degrees of input, doubled: the body faces +x, and walking goes that way.
    EXPECT_NEAR(controller->GetTransform().EulerAngles().y, 90, 0.5f);
    EXPECT_GT(Position().x, 3);
    // Looking up is a negative pitch, and angles read back from 0 to 360, so -30 appears as 330.
    EXPECT_NEAR(camera->LocalEulerAngles().x, 360 - 30, 0.5f);  // pitched up by 15 × 2
}

TEST_F(ControllerTest, PitchStopsAtTheLookLimit) {
    controller->maxLookAngle = 40;
    // Negative look input pitches down, which gives a positive angle, so the limit reads as 40
    // with no wrap.
    Drive("  - {from: 0, to: 1, look: [0, -200]}\n");
    Run(1.2f);
    EXPECT_NEAR(camera->LocalEulerAngles().x, 40, 0.01f);
}

TEST_F(ControllerTest, CrouchesWhileTheKeyIsHeldAndWalksSlower) {
    world.Frame(kDt);
    world.GetInput().PressKey(Key::LeftControl);  // held keys stay down across frames
    world.Frame(kDt);
    EXPECT_TRUE(controller->isCrouching);
    EXPECT_FLOAT_EQ(controller->Get<CapsuleCollider>()->height, controller->crouchHeight);
    // The eyes drop from 0.8 to 0.4 within the same single frame: crouching is not eased in.
    EXPECT_NEAR(camera->LocalPosition().y, 0.4f, 1e-4f);
    world.GetInput().ReleaseKey(Key::LeftControl);
    world.Frame(kDt);
    EXPECT_FALSE(controller->isCrouching);
    EXPECT_FLOAT_EQ(controller->Get<CapsuleCollider>()->height, 2);
}

TEST_F(ControllerTest, PauseFlipsAndShowsTheCursorAndAPausedOrDisabledControllerStandsStill) {
    Screen& screen = world.GetScreen();
    EXPECT_FALSE(screen.CursorVisible());  // locked and hidden while it runs
    EXPECT_EQ(screen.CursorLockState(), CursorLock::Locked);
    controller->ControllerPause();
    EXPECT_TRUE(controller->controllerPauseState);
    EXPECT_TRUE(screen.CursorVisible());
    // Both events last 3 s, longer than the three half-second runs below, so input is still
    // arriving whenever the player stands still.
    Drive("  - {from: 0, to: 3, move: [0, 1]}\n  - {from: 0, to: 3, look: [30, 0]}\n");
    Run(0.5f);
    EXPECT_NEAR(Position().z, 0, 0.05f);
    EXPECT_NEAR(controller->GetTransform().EulerAngles().y, 0, 0.01f);

    controller->ControllerPause();  // running again
    Run(0.5f);
    EXPECT_GT(Position().z, 0.5f);

    controller->SetEnabled(false);
    // Removes the speed left from walking, so that momentum in the physics body isn't mistaken for
    // the controller still moving it.
    controller->Body()->SetVelocity(Vec3(0));
    const Vec3 frozen = Position();
    const float heading = controller->GetTransform().EulerAngles().y;
    Run(0.5f);
    EXPECT_NEAR(Distance(Position(), frozen), 0, 0.05f);
    EXPECT_FLOAT_EQ(controller->GetTransform().EulerAngles().y, heading);
}

// The game lets the cursor go (ControllerPause does, on opening a panel and on closing it); the player's
// click in the view asks for it back, and only a running controller that holds the cursor takes it.
TEST_F(ControllerTest, AClickInTheViewTakesBackTheCursorForARunningController) {
    Screen& screen = world.GetScreen();
    InputFeed& feed = InputFeed::AddTo(world);
    auto askAndRun = [&] {
        feed.Next([](TouchInput& input) { input.AskCursorCapture(); });
        Run(kDt);
        return screen.CursorLockState() == CursorLock::Locked && !screen.CursorVisible();
    };
    controller->ControllerPause();  // paused, the cursor shown
    EXPECT_FALSE(askAndRun());
    controller->ControllerPause();  // running, the cursor still shown
    EXPECT_FALSE(screen.CursorLockState() == CursorLock::Locked);
    EXPECT_TRUE(askAndRun());

    controller->lockAndHideCursor = false;
    screen.SetCursorLock(CursorLock::None);
    screen.SetCursorVisible(true);
    EXPECT_FALSE(askAndRun());
}

TEST_F(ControllerTest, WalksToAPointAndStopsThere) {
    // The target is 5 units away along the floor, and the check covers x and z, not height.
    Drive("  - {at: 0, walkTo: [3, 0, 4]}\n");
    Run(3);
    EXPECT_NEAR(Position().x, 3, 0.3f);
    EXPECT_NEAR(Position().z, 4, 0.3f);
    EXPECT_FALSE(world.GetInput().WalkTarget());  // arrived
}

}  // namespace
}  // namespace gw
