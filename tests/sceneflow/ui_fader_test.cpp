/*
 * Checks UIFader, which drives the alpha and input blocking of the UIGroup on its object, and
 * Pause2D, which sets the world's time scale. Each fader is made inside a creation batch so that
 * startVisible is set before it starts; frames of 0.1 s then move a fade along. Input blocking and
 * Visible change in the call that starts a fade, while alpha follows over the frames. The click
 * tests add buttons to show which of them gets the input at each stage.
 */
#include "sceneflow/ui_fader.h"

#include <gtest/gtest.h>

#include "platform/ui_button.h"
#include "platform/world.h"
#include "sceneflow/pause_2d.h"
#include "support/input_feed.h"

namespace gw {
namespace {

constexpr float kDt = 0.1f;

struct UIFaderTest : ::testing::Test {
    World world;
    // These members depend on their order: Make uses world and panel, and the UIGroup that group
    // refers to exists only once Make has added the fader.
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
            // Half alpha is neither end, so the check below passes only if the fader itself sets
            // the value.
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
    // A fade out takes 1 s here, so five frames of 0.1 s bring alpha from 1 to 0.5. The end is
    // compared exactly, as the fade finishes on 0 itself.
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
    // The call shows 0 and counts 0.1 s; the next frames show 0.1 / 0.5 = 0.2, then 0.4, then 0.6,
    // leaving 0.4 s counted. That is why the paused frames show 0.8.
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
    // Gives a fade that was still running the time to raise alpha again.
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

class Counter : public Component {
  public:
    // OnClick finds Add by this name, so the two strings have to match.
    static void Describe(TypeBuilder<Counter>& t) { t.Op("Add", &Counter::Add); }
    void Add() { ++count; }
    int count = 0;
};

// A faded panel with a button of its own, drawn over a menu button.
struct UIFaderClickTest : ::testing::Test {
    World world;
    InputFeed& feed = InputFeed::AddTo(world);
    SceneObject& menu = world.CreateObject("Menu");
    SceneObject& panel = world.CreateObject("Panel");
    // As a child of the panel it falls under the panel's group, which decides whether its clicks
    // count.
    SceneObject& ok = world.CreateObject("OK", &panel.GetTransform());
    // Null until Make runs, which also adds the counters Click reads, so a test calls Make first.
    UIFader* fader = nullptr;

    void Make(bool startVisible) {
        World::CreationBatch batch(world);
        fader = &panel.AddComponent<UIFader>();
        fader->startVisible = startVisible;
        for (SceneObject* object : {&menu, &ok}) {
            UIButton& button = object->AddComponent<UIButton>();
            button.OnClick.Add(Ref<Object>(object->AddComponent<Counter>()), "Add");
        }
    }
    struct Taken {
        bool menu, ok;
        bool operator==(const Taken&) const = default;
    };
    // Clicks both buttons in the next frame: which of them ran their OnClick.
    Taken Click() {
        const int menuBefore = menu.Get<Counter>()->count;
        const int okBefore = ok.Get<Counter>()->count;
        feed.Next([&](TouchInput& input) {
            input.Click("Menu");
            input.Click("Panel/OK");
        });
        world.Frame(kDt);
        return {menu.Get<Counter>()->count > menuBefore, ok.Get<Counter>()->count > okBefore};
    }
    float Alpha() const { return panel.Get<UIGroup>()->Alpha(); }
};

TEST_F(UIFaderClickTest, AFadeOutLetsClicksThroughFromItsStartThoughThePanelStillShows) {
    Make(true);
    world.Frame(kDt);
    EXPECT_EQ(Click(), (Taken{false, true}));  // the menu lies under the panel

    fader->FadeIn(false);
    EXPECT_EQ(Click(), (Taken{true, false}));
    EXPECT_GT(Alpha(), 0.5f);
}

TEST_F(UIFaderClickTest, AFadeInTakesClicksFromItsStartAndCoversWhatLiesBeneathOnceItShows) {
    Make(false);
    world.Frame(kDt);
    EXPECT_EQ(Click(), (Taken{true, false}));

    fader->FadeIn(true);
    EXPECT_EQ(Click(), (Taken{true, true}));  // still fully transparent when the clicks land
    EXPECT_GT(Alpha(), 0);
    // The frame above raised alpha above 0 after its clicks had landed, so from now on the panel
    // keeps them from the menu.
    EXPECT_EQ(Click(), (Taken{false, true}));
}

TEST(Pause2DTest, RestartTimeAlwaysSetsTheTimeScaleToOne) {
    World world;
    Pause2D& pause = world.CreateObject("Menu").AddComponent<Pause2D>();
    // The 0.3 is not brought back: after the stop the scale returns as 1.
    world.SetTimeScale(0.3f);
    pause.StopTime();
    EXPECT_EQ(world.GetTime().timeScale, 0);
    pause.RestartTime();
    EXPECT_EQ(world.GetTime().timeScale, 1);
}

}  // namespace
}  // namespace gw
