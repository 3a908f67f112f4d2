/*
 * Checks how a spawner lays out copies of a template on an arc around itself: one in front, pairs
 * to the left and right at a fixed step, and optionally one behind. The parameterised test runs
 * one frame and compares the spawner's children with a list built by a helper. The remaining tests
 * cover the limits: too small a step, a template that contains its own spawner, and spawners that
 * copy other spawners.
 */
#include "minigames/rotary_spawner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/copy_limit.h"
#include "platform/world.h"

namespace gw {
namespace {

// One layout: the spawner's settings, then the children expected in the order they are made, and
// the number of warnings logged.
struct SpawnCase {
    const char* name;
    float incrementAngle, maxAngle;
    bool spawnBackThing;
    std::vector<std::pair<std::string, float>> copies;  // name, signed angle from the spawner's forward
    int warnings = 0;
};

class RotarySpawnerTest : public ::testing::TestWithParam<SpawnCase> {};

// The spawner stands at (2, 0, 1) facing +x; copies keep the template's rotation, under the spawner.
TEST_P(RotarySpawnerTest, CopiesLieOnTheArcNamedAfterTheirPlace) {
    const SpawnCase& c = GetParam();
    World world;
    LogCapture log(world.GetLog());
    SceneObject& stool = world.CreateObject("Stool");
    // The ring is turned by 90 degrees as well, so a copy that kept the template's world rotation
    // would not read 30 locally.
    stool.GetTransform().SetRotation(Euler(0, 30, 0));
    SceneObject& ring = world.CreateObject("Ring");
    ring.GetTransform().SetPosition({2, 0, 1});
    ring.GetTransform().SetRotation(Euler(0, 90, 0));
    RotarySpawner& spawner = ring.AddComponent<RotarySpawner>();
    spawner.thing = stool.GetTransform();
    spawner.incrementAngle = c.incrementAngle;
    spawner.maxAngle = c.maxAngle;
    spawner.spawnBackThing = c.spawnBackThing;
    world.Frame(1.0f / 60);

    std::vector<std::pair<std::string, float>> copies;
    for (Transform* child : ring.GetTransform().Children()) {
        const Vec3 offset = child->Position() - Vec3(2, 0, 1);
        // Nothing here sets the distance, so 3 is the spawner's own default.
        EXPECT_NEAR(Length(offset), 3, 1e-4f) << child->Name();
        EXPECT_LT(Angle(child->LocalRotation(), Euler(0, 30, 0)), 0.01f) << child->Name();
        // Straight behind reads as 180 either way round.
        const float angle = std::round(SignedAngle(Vec3(1, 0, 0), offset, Up()));
        copies.emplace_back(child->Name(), angle == -180 ? 180 : angle);
    }
    // Compares order as well as names and angles; the angles were rounded to whole degrees so that
    // exact equality works.
    EXPECT_EQ(copies, c.copies);
    EXPECT_EQ(int(log.Lines(LogLevel::Warning).size()), c.warnings);
}

// Builds the expected children: front, the whole left side, the whole right side, then the back.
// Left angles are negative. Arc(45, 2, true) gives 0, -45, -90, 45, 90, 180.
std::vector<std::pair<std::string, float>> Arc(float step, int perSide, bool back) {
    std::vector<std::pair<std::string, float>> copies{{"front thing", 0}};
    for (int i = 1; i <= perSide; ++i)
        copies.emplace_back("left thing " + std::to_string(i), -step * float(i));
    for (int i = 1; i <= perSide; ++i)
        copies.emplace_back("right thing " + std::to_string(i), step * float(i));
    if (back) copies.emplace_back("back thing", 180);
    return copies;
}

// The count per side is the maximum divided by the step, rounded up: 90 / 15 gives 6, while 100 /
// 15 gives 7, with the last pair at 105. A step of zero or less could not reach the maximum, so it
// yields no pairs and one warning, though the copy behind is still made.
INSTANTIATE_TEST_SUITE_P(
    Layouts, RotarySpawnerTest,
    ::testing::Values(SpawnCase{"Defaults", 15, 90, false, Arc(15, 6, false)},
                      // The outermost pair lies a step beyond a maximum that is not a whole multiple.
                      SpawnCase{"PastTheMaximum", 15, 100, false, Arc(15, 7, false)},
                      SpawnCase{"WithTheBack", 45, 90, true, Arc(45, 2, true)},
                      SpawnCase{"NoArc", 15, 0, true, Arc(15, 0, true)},
                      SpawnCase{"NoStep", 0, 90, true, Arc(0, 0, true), 1},
                      SpawnCase{"NegativeStep", -15, 90, false, Arc(0, 0, false), 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RotarySpawnerCapTest, AStepTooSmallForTheArcIsCappedWithAWarning) {
    World world;
    LogCapture log(world.GetLog());
    SceneObject& stool = world.CreateObject("Stool");
    RotarySpawner& spawner = world.CreateObject("Ring").AddComponent<RotarySpawner>();
    spawner.thing = stool.GetTransform();
    spawner.incrementAngle = 0.001f;
    world.Frame(1.0f / 60);
    // The front copy plus the cap of 360 on each side: 721.
    EXPECT_EQ(spawner.GetTransform().ChildCount(), 1u + 2 * 360);
    EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 1u);
}

TEST(RotarySpawnerCapTest, ATemplateHoldingTheSpawnerIsNotCopied) {
    World world;
    LogCapture log(world.GetLog());
    SceneObject& ring = world.CreateObject("Ring");
    RotarySpawner& spawner = ring.AddComponent<RotarySpawner>();
    // The template is the spawner's own object, so each copy would bring another spawner that
    // copies again.
    spawner.thing = ring.GetTransform();
    world.Frame(1.0f / 60);
    // A second frame gives a repeated attempt the chance to show up as a copy or another warning.
    world.Frame(1.0f / 60);
    EXPECT_EQ(ring.GetTransform().ChildCount(), 0u);
    EXPECT_EQ(
        log.Lines(LogLevel::Warning),
        std::vector<std::string>{"Ring RotarySpawner cannot copy Ring, which holds the spawner itself."});
}

// Spawners inside the copies of a spawner multiply: 721 copies, each laying out 721 of its own, pass any
// bound one spawner keeps. The world stops them all at one limit, with one warning.
TEST(RotarySpawnerCapTest, ChainedSpawnersStopAtTheWorldsCopyLimit) {
    World world;
    LogCapture log(world.GetLog());
    SceneObject& leaf = world.CreateObject("Leaf");
    SceneObject& branch = world.CreateObject("Branch");
    SceneObject& tree = world.CreateObject("Tree");
    // The branch copies the leaf and the tree copies the branch, so each copy of the branch brings
    // a spawner along.
    for (auto [spawner, thing] : {std::pair{&branch, &leaf}, std::pair{&tree, &branch}}) {
        RotarySpawner& s = spawner->AddComponent<RotarySpawner>();
        s.thing = thing->GetTransform();
        s.incrementAngle = 0.5f;  // 360 a side: the most one spawner makes
        s.maxAngle = 180;
    }
    // Spawners inside new copies need later frames to do their own work, so one frame would not
    // show the whole chain.
    for (int frame = 0; frame < 4; ++frame)
        world.Frame(1.0f / 60);
    EXPECT_LE(world.Objects().LiveCount(), CopyLimit::kMaxParts);
    // The lower bound shows that copying went on until the limit was nearly full, rather than
    // stopping early.
    EXPECT_GT(world.Objects().LiveCount(), CopyLimit::kMaxParts - 10);
    const std::vector<std::string> warnings = log.Lines(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].starts_with("Tree RotarySpawner makes no more copies of Branch: "))
        << warnings[0];
}

}  // namespace
}  // namespace gw
