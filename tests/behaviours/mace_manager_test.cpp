/*
 * Drives the mace manager frame by frame and reads its fade from the overlay's alpha and the
 * volume's weight. UseMace puts both at full strength within the call, and later frames write 1 -
 * progress^decayFactor until progress reaches 1, where the strength becomes 0. The manager's first
 * frame clears the screen, so the fade tests run one frame before they spray. A world keeps one
 * manager at a time, which is why a loop that makes several destroys each before the next.
 */
#include "behaviours/mace_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/scene_object.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace gw {
namespace {

constexpr float kDt = 0.125f;  // exact in binary: progress adds up without rounding

// Opens the manager's scene data to the tests.
class Mace : public MaceManager {
  public:
    static void Describe(TypeBuilder<Mace>& t) { t.Inherit<MaceManager>(); }
    using MaceManager::maceGroup;
    using MaceManager::maceVolume;
};

struct MaceManagerTest : ::testing::Test {
    World world;
    LogCapture log{world.GetLog()};
    UIGroup& group = world.CreateObject("MaceOverlay").AddComponent<UIGroup>();
    PostProcessVolume& volume = world.CreateObject("MaceVolume").AddComponent<PostProcessVolume>();

    Mace& MakeManager(const char* name = "Screen") {
        SceneObject& object = world.CreateObject(name);
        // The creation step waits for the end of the batch, when the overlay and the volume are
        // already set.
        World::CreationBatch batch(world);
        Mace& manager = object.AddComponent<Mace>();
        manager.maceGroup = group;
        manager.maceVolume = volume;
        return manager;
    }
    // Alpha and weight always move together; returns the one value.
    float Strength() const {
        // The comparison is exact, so a test that reads the strength also fails if one of the two
        // outputs is written without the other.
        EXPECT_EQ(group.Alpha(), volume.Weight());
        return group.Alpha();
    }
};

TEST_F(MaceManagerTest, TheFirstFrameClearsTheScreen) {
    MakeManager();
    // Both outputs start at 1, so without the clearing frame a new scene would open with the full
    // effect showing.
    EXPECT_EQ(Strength(), 1);
    world.Frame(kDt);
    EXPECT_EQ(Strength(), 0);
}

TEST_F(MaceManagerTest, TheFadeFollowsTheDecayCurveAndEndsAtZero) {
    struct Case {
        float decayFactor;
        float halfway;  // strength after half of maceTime
    };
    // Halfway means progress 0.5: factor 1 gives 1 - 0.5 = 0.5, factor 2 gives 1 - 0.25 = 0.75,
    // and factor 0.5 gives about 0.29. A larger factor holds the effect longer at first.
    const Case cases[] = {{1, 0.5f}, {2, 0.75f}, {0.5f, 1 - std::sqrt(0.5f)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decayFactor);
        Mace& manager = MakeManager();
        world.Frame(kDt);
        manager.UseMace(1, c.decayFactor);
        // Full strength on the call, then one value per frame for each progress below 1, then 0.
        std::vector<float> seen{Strength()};
        // Frame i shows progress i * 0.125, so the seventh shows 0.875 and the eighth reaches 1;
        // the ninth checks that the strength then stays at 0.
        for (int i = 0; i < 9; ++i) {
            world.Frame(kDt);
            seen.push_back(Strength());
        }
        ASSERT_EQ(seen.size(), 10u);
        EXPECT_EQ(seen[0], 1);
        EXPECT_EQ(seen[4], c.halfway) << "0.5 s after the spray";
        EXPECT_FLOAT_EQ(seen[7], 1 - std::pow(0.875f, c.decayFactor)) << "the last progress below 1";
        EXPECT_EQ(seen[8], 0);
        EXPECT_EQ(seen[9], 0);
        for (size_t i = 1; i < 8; ++i)
            EXPECT_LT(seen[i], seen[i - 1]) << i;
        // With this manager still alive, the next one would be destroyed at its creation and
        // MakeManager's reference would be left dangling.
        world.DestroyNow(manager.GetObject());
    }
}

TEST_F(MaceManagerTest, ASecondSprayRestartsTheFadeAtFullStrength) {
    Mace& manager = MakeManager();
    world.Frame(0.05f);
    manager.UseMace(1, 1);
    for (int i = 0; i < 6; ++i)  // 0.3 s
        world.Frame(0.05f);
    EXPECT_NEAR(Strength(), 0.7f, 1e-4f);
    ASSERT_TRUE(CallOperation(manager, "UseMace", {{Value(1.0f), Value(1.0f)}}));
    EXPECT_EQ(Strength(), 1);
    // The first fade would reach its end on the last of these frames, 6 + 14 = 20 steps of 0.05 s,
    // and would pull the strength to 0 if it were still running.
    for (int i = 0; i < 14; ++i)  // past the end of the first fade
        world.Frame(0.05f);
    EXPECT_NEAR(Strength(), 0.3f, 1e-4f) << "only the second fade writes";
    for (int i = 0; i < 7; ++i)
        world.Frame(0.05f);
    EXPECT_EQ(Strength(), 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(MaceManagerTest, TheFadeHoldsStillWhileTimeStands) {
    Mace& manager = MakeManager();
    world.Frame(kDt);
    manager.UseMace(1, 1);
    world.Frame(kDt);
    world.Frame(kDt);
    EXPECT_EQ(Strength(), 0.75f);
    world.SetTimeScale(0);
    // Each frame writes the strength of the progress before it adds that frame's time.
    for (int i = 0; i < 20; ++i) {
        world.Frame(kDt);
        EXPECT_EQ(Strength(), 0.625f) << i;
    }
    world.SetTimeScale(1);
    world.Frame(kDt);
    world.Frame(kDt);
    EXPECT_EQ(Strength(), 0.5f);
}

TEST_F(MaceManagerTest, AFadeOfNoLengthOrNoShapeEndsAtOnce) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN needs its own cases because comparisons such as `time <= 0` are false for it.
    const float cases[][2] = {{0, 1}, {-1, 1}, {nan, 1}, {1, 0}, {1, -2}, {1, nan}};
    Mace& manager = MakeManager();
    world.Frame(kDt);
    for (const auto& [time, factor] : cases) {
        SCOPED_TRACE(testing::Message() << time << ", " << factor);
        // A normal fade is under way before the bad values arrive. If it survived them, the frame
        // after the call would write its strength over the 0.
        manager.UseMace(1, 1);
        world.Frame(kDt);
        manager.UseMace(time, factor);
        EXPECT_EQ(Strength(), 0);
        world.Frame(kDt);
        EXPECT_EQ(Strength(), 0) << "and the fade before it is over too";
    }
}

TEST_F(MaceManagerTest, OneInstancePerWorldAndASecondGoesAtOnce) {
    EXPECT_EQ(MaceManager::Instance(world).Get(), nullptr);
    Mace& first = MakeManager("First");
    EXPECT_EQ(MaceManager::Instance(world).Get(), &first);
    // The returned reference is dropped on purpose, since the component no longer exists when the
    // call returns.
    MakeManager("Second");
    EXPECT_EQ(world.Find("Second")->Get<MaceManager>(), nullptr) << "destroyed at its creation";
    EXPECT_EQ(MaceManager::Instance(world).Get(), &first);

    World other;
    EXPECT_EQ(MaceManager::Instance(other).Get(), nullptr) << "another world has its own";

    world.Destroy(first.GetObject());  // as with its scene
    // Destroy takes effect with the frame, unlike DestroyNow, so the instance is looked up after
    // it.
    world.Frame(kDt);
    EXPECT_EQ(MaceManager::Instance(world).Get(), nullptr);
    Mace& third = MakeManager("Third");
    EXPECT_EQ(MaceManager::Instance(world).Get(), &third);
}

TEST_F(MaceManagerTest, WithoutOverlayOrVolumeTheFadeRunsOnItsOwn) {
    SceneObject& object = world.CreateObject("Bare");
    MaceManager& manager = object.AddComponent<MaceManager>();
    world.Frame(kDt);
    ASSERT_TRUE(CallOperation(manager, "UseMace")) << "scene data may leave both values to their defaults";
    for (int i = 0; i < 10; ++i)
        world.Frame(kDt);
    // The fixture's overlay was never assigned to this manager and keeps its starting alpha, so
    // the manager does not go looking for one.
    EXPECT_EQ(group.Alpha(), 1);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace gw
