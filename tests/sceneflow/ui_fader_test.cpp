#include "sceneflow/ui_fader.h"

#include <gtest/gtest.h>

#include "platform/world.h"
#include "sceneflow/pause_2d.h"

namespace gw {
namespace {

constexpr float kDt = 0.1f;

struct UIFaderTest : ::testing::Test {
    World world;
    SceneObject& panel = world.CreateObject("Panel");
    UIFader& fader = Make();
    UIGroup& group = *panel.Get<UIGroup>();

    UIFader& Make(bool startVisible = false) {
        World::CreationBatch batch(world);
        UIFader& made = panel.AddComponent<UIFader>();  // adds the UI group it requires
        made.startVisible = startVisible;
        return made;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.Frame(kDt);
    }
};

TEST(UIFaderStartTest, StartVisibleDecidesAlphaAndInputBlockingFromTheFirstFrame) {
    for (const bool startVisible : {true, false}) {
        World world;
        SceneObject& panel = world.CreateObject("Panel");
        {
            World::CreationBatch batch(world);
            panel.AddComponent<UIFader>().startVisible = startVisible;
            panel.Get<UIGroup>()->SetAlpha(0.5f);
            panel.Get<UIGroup>()->interactable = false;
        }
        world.Frame(kDt);
        const UIGroup& group = *panel.Get<UIGroup>();
        EXPECT_EQ(group.Alpha(), startVisible ? 1 : 0);
        EXPECT_EQ(group.blocksInput, startVisible);
        EXPECT_FALSE(group.interactable);  // not the fader's
        EXPECT_EQ(panel.Get<UIFader>()->Visible(), startVisible);
    }
}

TEST_F(UIFaderTest, AFadeOutFromAPartialAlphaJumpsToOpaqueAndStopsBlockingAtOnce) {
    Frames(1);
    group.SetAlpha(0.4f);
    group.blocksInput = true;
    fader.FadeIn(false);
    EXPECT_EQ(group.Alpha(), 1);
    EXPECT_FALSE(group.blocksInput);
    EXPECT_FALSE(fader.Visible());
    Frames(5);
    EXPECT_NEAR(group.Alpha(), 0.5f, 1e-4f);
    Frames(5);
    EXPECT_EQ(group.Alpha(), 0);
}

TEST_F(UIFaderTest, ToggleFadeTwiceInAFrameFadesTheOtherWayFromThatWaysStart) {
    Frames(1);
    fader.ToggleFade();
    EXPECT_TRUE(fader.Visible());
    EXPECT_EQ(group.Alpha(), 0);
    EXPECT_TRUE(group.blocksInput);
    fader.ToggleFade();
    EXPECT_FALSE(fader.Visible());
    EXPECT_EQ(group.Alpha(), 1);
    EXPECT_FALSE(group.blocksInput);
    Frames(10);
    EXPECT_EQ(group.Alpha(), 0);
}

TEST_F(UIFaderTest, AHalfSecondFadeInTakesHalfASecondOfScaledTimeAndHaltsAtTimeScaleZero) {
    fader.fadeInTime = 0.5f;
    Frames(1);
    fader.FadeIn(true);  // its first pass counts the frame it starts in
    Frames(3);
    EXPECT_NEAR(group.Alpha(), 0.6f, 1e-4f);
    world.SetTimeScale(0);
    Frames(20);  // shows the progress made by the last frame before the pause, and no more
    EXPECT_NEAR(group.Alpha(), 0.8f, 1e-4f);
    world.SetTimeScale(1);
    Frames(1);
    EXPECT_NEAR(group.Alpha(), 0.8f, 1e-4f);
    Frames(1);  // 0.5 s of scaled time have passed
    EXPECT_EQ(group.Alpha(), 1);
    EXPECT_TRUE(group.blocksInput);
}

TEST_F(UIFaderTest, SetVisibleCancelsAFade) {
    Frames(1);
    fader.FadeIn(true);
    Frames(3);
    fader.SetVisible(false);
    Frames(10);
    EXPECT_EQ(group.Alpha(), 0);
    EXPECT_FALSE(group.blocksInput);
}

TEST_F(UIFaderTest, ANonPositiveFadeTimeEndsOnTheNextFrame) {
    fader.fadeInTime = -1;
    Frames(1);
    fader.FadeIn(true);
    EXPECT_EQ(group.Alpha(), 0);
    Frames(1);
    EXPECT_EQ(group.Alpha(), 1);
}

TEST(Pause2DTest, RestartTimeAlwaysSetsTheTimeScaleToOne) {
    World world;
    Pause2D& pause = world.CreateObject("Menu").AddComponent<Pause2D>();
    world.SetTimeScale(0.3f);
    pause.StopTime();
    EXPECT_EQ(world.GetTime().timeScale, 0);
    pause.RestartTime();
    EXPECT_EQ(world.GetTime().timeScale, 1);
}

}  // namespace
}  // namespace gw
