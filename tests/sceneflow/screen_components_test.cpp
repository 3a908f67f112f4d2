/*
 * Checks small screen components in a bare world: switching a panel, removing cutscene music,
 * playing button sounds, answering the Space key and asking for adverts. The components are driven
 * by direct calls, by key presses sent through InputFeed, or by operation name. Results are read
 * from object state, sound source counters, the advert bridge's counts and captured log lines.
 * What a component does in its first frame, or puts off to the end of a frame, needs a world.Frame
 * before it can be checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ad_bridge.h"
#include "platform/type_registry.h"
#include "platform/world.h"
#include "sceneflow/button_noises.h"
#include "sceneflow/destroy_the_cutscene_music.h"
#include "sceneflow/load_scene_manager.h"
#include "sceneflow/panel_activation.h"
#include "sceneflow/show_end.h"
#include "sceneflow/staart_show_ys.h"
#include "sceneflow/test_onlick.h"
#include "support/input_feed.h"

namespace gw {
namespace {

constexpr float kDt = 0.1f;

TEST(PanelActivationTest, SwitchesItsPanel) {
    World world;
    SceneObject& panel = world.CreateObject("Panel");
    PanelActivation& activation = world.CreateObject("Menu").AddComponent<PanelActivation>();
    // The component switches the object its panel field points to, not the one it sits on, so the
    // field is set before either call.
    activation.panel = &panel;
    activation.DeactivatePanel();
    EXPECT_FALSE(panel.ActiveSelf());
    activation.ActivatePanel();
    EXPECT_TRUE(panel.ActiveSelf());
}

TEST(DestroyTheCutsceneMusicTest, RemovesOneTaggedObjectAtTheEndOfTheFrameAndNothingWhenThereIsNone) {
    World world;
    LogCapture log(world.GetLog());
    DestroyTheCutsceneMusic& destroyer =
        world.CreateObject("Cutscene").AddComponent<DestroyTheCutsceneMusic>();
    destroyer.DestroyThatSong();  // no music yet: nothing happens
    world.Frame(kDt);
    SceneObject& first = world.CreateObject("Song");
    first.SetTag("BadMusic");
    world.CreateObject("Other Song").SetTag("BadMusic");
    destroyer.DestroyThatSong();
    // Both songs are still found: the call only marks one for removal, and the end of the next
    // frame takes it away.
    EXPECT_EQ(world.FindAllWithTag("BadMusic").size(), 2u);
    world.Frame(kDt);
    EXPECT_EQ(world.FindAllWithTag("BadMusic").size(), 1u);
    // Of the two tagged songs, the one created first went.
    EXPECT_EQ(world.Find("Song"), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ButtonNoisesTest, HoverAndClickPlayOnTheCrossedSources) {
    World world;
    SceneObject& menu = world.CreateObject("Menu");
    ButtonNoises& noises = menu.AddComponent<ButtonNoises>();
    SoundSource& clickSource = world.CreateObject("Click Source").AddComponent<SoundSource>();
    SoundSource& hoverSource = world.CreateObject("Hover Source").AddComponent<SoundSource>();
    noises.buttonClickSound = &clickSource;
    noises.buttonHoverSound = &hoverSource;
    noises.hover = SoundClip::Tone("hover", 880, 0.1f, 0.5f);
    noises.click = SoundClip::Tone("click", 440, 0.1f, 0.5f);
    // One hover against two clicks: the different counts show which source each call used, and the
    // clip names confirm it.
    noises.ButtonHover();
    noises.ButtonClick();
    noises.ButtonClick();
    EXPECT_EQ(clickSource.OneShotsPlayed(), 1);
    EXPECT_EQ(clickSource.LastOneShot()->Name(), "hover");
    EXPECT_EQ(hoverSource.OneShotsPlayed(), 2);
    EXPECT_EQ(hoverSource.LastOneShot()->Name(), "click");
}

struct TestOnlickTest : ::testing::Test {
    World world;
    LogCapture log{world.GetLog()};
    InputFeed& feed = InputFeed::AddTo(world);

    // Runs two frames, one with the key going down and one with it coming up, so the same key can
    // be pressed anew by the next call.
    void Press(Key key) {
        feed.Next([key](TouchInput& input) { input.PressKey(key); });
        world.Frame(kDt);
        feed.Next([key](TouchInput& input) { input.ReleaseKey(key); });
        world.Frame(kDt);
    }
};

TEST_F(TestOnlickTest, SpaceLogsTheRuleAndTellsTheDialogueItWasClickedAndOtherKeysDoNothing) {
    DialogInput& input = world.CreateObject("Grumlo Say Dialog").AddComponent<DialogInput>();
    world.CreateObject("Tester").AddComponent<testOnlick>();
    world.Frame(kDt);
    struct Case {
        Key key;
        bool clicks;
    };
    // With C after Space, the list also shows that ConsumeClick takes the click away: the Space
    // case reads true, the next one false again. The rule is logged once per press, though Press
    // runs two frames.
    for (const Case c :
         {Case{Key::E, false}, Case{Key::Return, false}, Case{Key::Space, true}, Case{Key::C, false}}) {
        log.Clear();
        Press(c.key);
        EXPECT_EQ(input.ConsumeClick(), c.clicks) << KeyName(c.key);
        EXPECT_EQ(log.Lines(), c.clicks ? std::vector<std::string>{"---------------------------"}
                                        : std::vector<std::string>{});
    }
}

TEST_F(TestOnlickTest, WithoutTheDialogObjectItWarnsOnceAndSpaceDoesNothing) {
    world.CreateObject("Tester").AddComponent<testOnlick>();
    world.Frame(kDt);
    Press(Key::Space);
    Press(Key::Space);
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{"testOnlick on 'Tester': no object named \"Grumlo Say Dialog\" "
                                       "with a dialog input, so Space does nothing"});
}

// Every moment the screen components ask the advert bridge for an advert.
TEST(AdvertRequestsTest, EachMomentAsksForItsAdvertOnce) {
    using Advert = AdBridge::Advert;
    // One request and what it should leave behind. The number in brackets in the log line counts
    // requests of that advert kind alone, so ShowStart on StaartShowYS still gives (1) after its
    // native request.
    struct Row {
        std::string type;
        std::string op;  // empty: before the component's first frame
        Advert advert;
        std::string line;
    };
    const Row rows[] = {
        {"StaartShowYS", "", Advert::Native, "AdBridge: native advert requested (1)"},
        {"StaartShowYS", "ShowYS", Advert::Native, "AdBridge: native advert requested (1)"},
        {"ButtonNoises", "ShowYS", Advert::Native, "AdBridge: native advert requested (1)"},
        {"StaartShowYS", "ShowStart", Advert::Start, "AdBridge: start-of-game advert requested (1)"},
        {"ButtonNoises", "ShowStart", Advert::Start, "AdBridge: start-of-game advert requested (1)"},
        {"StaartShowYS", "ShowPause", Advert::Pause, "AdBridge: pause advert requested (1)"},
        {"ButtonNoises", "ShowPause", Advert::Pause, "AdBridge: pause advert requested (1)"},
        {"DestroyTheCutsceneMusic", "ShowPause", Advert::Pause, "AdBridge: pause advert requested (1)"},
        {"LoadSceneManager", "ShowPause", Advert::Pause, "AdBridge: pause advert requested (1)"},
        {"ShowEnd", "", Advert::Death, "AdBridge: death advert requested (1)"},
    };
    for (const Row& row : rows) {
        // Each row gets a world and a bridge of its own, so the counts begin at 0.
        World world;
        world.Types().Add<StaartShowYS>();
        world.Types().Add<ButtonNoises>();
        world.Types().Add<DestroyTheCutsceneMusic>();
        world.Types().Add<LoadSceneManager>();
        world.Types().Add<ShowEnd>();
        AdBridge& ads = world.AddService(std::make_unique<AdBridge>(world.GetLog()));
        SceneObject& object = world.CreateObject("Menu");
        // Find's result is dereferenced, so a type named in a row has to be registered above.
        Component& component = object.AddComponent(*world.Types().Find(row.type));
        world.Frame(kDt);
        const int beforeOp = ads.Total();  // what its first frame asked for
        // Capturing starts after the first frame, which keeps that frame's own request out of the
        // lines compared below.
        LogCapture log(world.GetLog());
        if (!row.op.empty()) {
            EXPECT_EQ(beforeOp, row.type == "StaartShowYS" ? 1 : 0) << row.type;
            EXPECT_TRUE(CallOperation(component, row.op).has_value()) << row.type << "." << row.op;
        }
        // StaartShowYS asks for a native advert in its first frame. With ShowYS its native count
        // is therefore 1 + 1 = 2, while with ShowPause the pause count is 1 and the total 2.
        const int expected =
            row.op.empty() || row.type != "StaartShowYS" || row.advert != Advert::Native ? 1 : 2;
        EXPECT_EQ(ads.Count(row.advert), expected) << row.type << "." << row.op;
        EXPECT_EQ(ads.Total(), row.op.empty() ? 1 : beforeOp + 1) << row.type << "." << row.op;
        if (!row.op.empty()) {
            const std::string line = row.type == "StaartShowYS" && row.advert == Advert::Native
                                         ? "AdBridge: native advert requested (2)"
                                         : row.line;
            EXPECT_EQ(log.Lines(), std::vector<std::string>{line}) << row.type << "." << row.op;
        }
    }
}

}  // namespace
}  // namespace gw
