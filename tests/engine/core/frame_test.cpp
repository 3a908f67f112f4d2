/*
 * Checks the world's clocks and fixed physics steps, transform arithmetic under a parent, and the
 * choice of the main camera. Each test builds its own small world and compares it with hand-worked
 * numbers. The clock test runs as one sequence, so its later totals build on the frames before
 * them.
 */
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/world.h"

namespace gw {
namespace {

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(FrameTest, ClocksAndPhysicsStepsFollowTheTimeScale) {
    struct StepCounter : Component {
        int steps = 0;
        float seenDelta = 0;
        void OnPhysicsStep() override {
            ++steps;
            seenDelta = GetWorld().GetTime().delta;
        }
    };
    World world;
    StepCounter& counter = world.CreateObject("c").AddComponent<StepCounter>();
    for (int i = 0; i < 60; ++i)
        world.Frame(1.0f / 60);
    // Held by reference, so the later checks read the clock as it stands after each further frame.
    const Time& time = world.GetTime();
    EXPECT_EQ(time.frameCount, 60u);
    EXPECT_NEAR(time.now, 1.0f, 1e-5f);
    EXPECT_NEAR(time.realNow, 1.0f, 1e-5f);
    EXPECT_EQ(counter.steps, 50);  // 1 s of 0.02 s steps
    EXPECT_FLOAT_EQ(counter.seenDelta, 0.02f);

    world.SetTimeScale(0.5f);
    // Half of 0.1 s is 0.05 s of game time, which holds two whole 0.02 s steps: 50 + 2 = 52. The
    // real clock still gains the full 0.1 s.
    world.Frame(0.1f);
    EXPECT_FLOAT_EQ(time.delta, 0.05f);
    EXPECT_FLOAT_EQ(time.realDelta, 0.1f);
    EXPECT_NEAR(time.now, 1.05f, 1e-5f);
    EXPECT_NEAR(time.realNow, 1.1f, 1e-5f);
    EXPECT_EQ(counter.steps, 52);

    world.SetTimeScale(0);
    for (int i = 0; i < 10; ++i)
        world.Frame(0.1f);
    EXPECT_EQ(counter.steps, 52);
    EXPECT_NEAR(time.now, 1.05f, 1e-5f);
}

TEST(TransformTest, WorldAndLocalPosesUnderARotatedScaledParent) {
    World world;
    Transform& parent = world.CreateObject("parent").GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(Euler(0, 90, 0));  // its forward is world +x
    parent.SetLocalScale(Vec3(2));
    Transform& child = world.CreateObject("child", &parent).GetTransform();
    child.SetLocalPosition({0, 0, 1});
    // Scale comes first, then rotation, then the offset: (0, 0, 1) becomes (0, 0, 2), then (2, 0,
    // 0), then (12, 0, 0).
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});

    child.SetPosition({10, 4, 0});
    // The world offset from the parent is (0, 4, 0); the yaw leaves it alone and the scale of 2
    // halves it.
    ExpectNear(child.LocalPosition(), {0, 2, 0});

    child.SetParent(nullptr);  // keeps its world pose
    ExpectNear(child.Position(), {10, 4, 0});
    // With no parent to supply the scale of 2, the child has to carry it itself to keep its world
    // size.
    ExpectNear(child.LocalScale(), Vec3(2));
    child.SetParent(&parent, false);  // keeps its local values
    ExpectNear(child.LocalPosition(), {10, 4, 0});

    Transform& looker = world.CreateObject("looker").GetTransform();
    looker.LookAt({0, 0, -5});
    ExpectNear(looker.Forward(), {0, 0, -1});
    looker.LookAt(looker.Position());  // a point at itself keeps the heading
    ExpectNear(looker.Forward(), {0, 0, -1});
}

TEST(CameraTest, TheMainCameraIsTheOneOnTheActiveObjectTaggedMainCamera) {
    World world;
    world.CreateObject("spare").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), nullptr);
    SceneObject& eyes = world.CreateObject("eyes");
    eyes.SetTag("MainCamera");
    Camera& main = eyes.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), &main);
    eyes.SetActive(false);
    EXPECT_EQ(Camera::Main(world), nullptr);
}

}  // namespace
}  // namespace gw
