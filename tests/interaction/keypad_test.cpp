/*
 * Plays a keypad from typed keys to the scene it loads. The fixture joins it to a generator, a
 * flowchart, a fader, animators and sounds; Make wires them up, and the next frame draws the code
 * and hides the panel. Keys then go in one at a time, and an entry ends in success, the secret
 * sequence or a rejection, which shows in the counters, the display, the last sound and the "Fail"
 * trigger. The two endings are followed over time in quarter-second frames until the fake scene
 * service records which scene was asked for.
 */
#include "interaction/keypad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/code_generator.h"
#include "interaction/code_note.h"
#include "interaction/interaction_world.h"
#include "platform/nav_agent.h"
#include "platform/ui_group.h"
#include "sceneflow/fake_scenes.h"

namespace gw {
namespace {

// Opens the digit bounds, so that a test can let a code start with 0.
class Generator : public CodeGenerator {
  public:
    static void Describe(TypeBuilder<Generator>& t) { t.Inherit<CodeGenerator>(); }
    using CodeGenerator::codeNumberMax;
    using CodeGenerator::codeNumberMin;
};

// Opens the keypad's references, sounds and camera settings, which Make fills in and some tests
// replace before the first frame.
class TestKeypad : public Keypad {
  public:
    static void Describe(TypeBuilder<TestKeypad>& t) { t.Inherit<Keypad>(); }
    using Keypad::animator3D;
    using Keypad::animatorUI;
    using Keypad::backspaceSound;
    using Keypad::fader;
    using Keypad::invalidSound;
    using Keypad::keypad3D;
    using Keypad::keypadText;
    using Keypad::keypadUI;
    using Keypad::knifeSound;
    using Keypad::playerCamLookTarget;
    using Keypad::playerCamMoveSpeed;
    using Keypad::playerCamViewPosition;
    using Keypad::sceneFlow;
    using Keypad::secretSound;
    using Keypad::successSound;
    using Keypad::TheBlockchain;
    using Keypad::toggleWithKeypadUI;
};

// A keypad with its panel (display and a "Fail" animator), its model (a "Secret" animator), a crosshair
// hidden while the panel shows, a screen fader, the flowchart naming the next scene, a generator of
// four code notes, an NPC's agent, and the camera's forced viewpoint and look target.
struct KeypadTest : InteractionWorld {
    // Stands in for scene loading: the names asked for gather in `replaced`, so a test can tell
    // when a load was requested and that there was just one.
    FakeScenes& scenes = world.AddService(std::make_unique<FakeScenes>());
    // Declared ahead of the display and the panel's animator, because members are initialised in
    // order and both are created as its children.
    SceneObject& panel = world.CreateObject("KeypadUI");
    TextLabel& display = world.CreateObject("Display", &panel.GetTransform()).AddComponent<TextLabel>();
    Animator& panelAnimator = AddAnimator(world.CreateObject("Buttons", &panel.GetTransform()), "Fail");
    SceneObject& model = world.CreateObject("Keypad3D");
    Animator& modelAnimator = AddAnimator(model, "Secret");
    SceneObject& crosshair = world.CreateObject("Crosshair");
    UIFader& fader = world.CreateObject("Screen").AddComponent<UIFader>();
    NarrativeFlowchart& flow = world.CreateObject("SceneFlow").AddComponent<NarrativeFlowchart>();
    Generator& generator = world.CreateObject("Blockchain").AddComponent<Generator>();
    SceneObject& npc = world.CreateObject("Grumlo");
    NavAgent& agent = npc.AddComponent<NavAgent>();
    Transform& view = world.CreateObject("View").GetTransform();
    Transform& target = world.CreateObject("Target").GetTransform();
    CallCounter& successes = Counter("Successes");
    CallCounter& secrets = Counter("Secrets");
    std::shared_ptr<const SoundClip> beep = SoundClip::Tone("beep", 440, 0.1f, 0.5f);
    std::shared_ptr<const SoundClip> buzz = SoundClip::Tone("buzz", 110, 0.1f, 0.5f);
    std::shared_ptr<const SoundClip> chime = SoundClip::Tone("chime", 880, 0.1f, 0.5f);
    std::shared_ptr<const SoundClip> creak = SoundClip::Tone("creak", 220, 0.1f, 0.5f);
    // Its two seconds matter to the timing: the secret scene loads when the knife sound is over,
    // at 7 + 2 = 9 seconds.
    std::shared_ptr<const SoundClip> knife = SoundClip::Tone("knife", 660, 2.0f, 0.5f);

    static Animator& AddAnimator(SceneObject& object, const char* trigger) {
        Animator& animator = object.AddComponent<Animator>();
        // The tests look for these trigger names: "Fail" marks a rejected entry and "Secret" the
        // start of the model's animation.
        animator.triggerParameters = {trigger};
        return animator;
    }

    // The keypad, after the generator drew its code of `digits` notes from the seed.
    TestKeypad& Make(size_t digits = 4, uint32_t seed = 3) {
        // No frame runs in Make, so the code is still to be drawn when it returns. A test may
        // change the digit bounds up to its first frame.
        world.GetRandom().Seed(seed);
        for (size_t i = 0; i < digits; ++i)
            generator.CodeNotes.emplace_back(world.CreateObject("Note").AddComponent<CodeNote>());
        flow.variables.push_back({"sceneToChange", std::string("diner")});
        view.SetPosition({10, 3, 0});
        target.SetPosition({10, 0, 10});
        SceneObject& object = world.CreateObject("Keypad");
        // The batch lasts until Make returns, so the keypad's fields are filled in while it is
        // open. The keypad has found its two animators by the time Make returns, before any frame,
        // and it can do so just because keypadUI and keypad3D are set by then.
        World::CreationBatch batch(world);
        TestKeypad& keypad = object.AddComponent<TestKeypad>();
        keypad.keypadUI = panel;
        keypad.keypad3D = model;
        keypad.keypadText = display;
        keypad.toggleWithKeypadUI = {crosshair};
        keypad.fader = fader;
        keypad.TheBlockchain = Ref<CodeGenerator>(generator);
        keypad.sceneFlow = flow;
        keypad.playerCamViewPosition = view;
        keypad.playerCamLookTarget = target;
        keypad.backspaceSound = beep;
        keypad.invalidSound = buzz;
        keypad.successSound = chime;
        keypad.secretSound = creak;
        keypad.knifeSound = knife;
        keypad.OnSuccessSceneInitiated.Add(Ref<Object>(successes), "Count");
        keypad.OnSecretSceneInitiated.Add(Ref<Object>(secrets), "Count");
        return keypad;
    }
    // One call per character, as with real keys, because the keypad decides after each added text
    // whether the entry is long enough to be checked.
    void Type(Keypad& keypad, const std::string& keys) {
        for (char key : keys)
            keypad.AddTextToDisplay(std::string(1, key));
    }
    SoundSource& Source(Keypad& keypad) { return *keypad.Get<SoundSource>(); }
    bool Rejected() const { return panelAnimator.IsTriggerSet("Fail"); }  // no frame has consumed it yet
    bool FadingIn() const { return fader.Visible(); }
};

TEST_F(KeypadTest, ItFindsItsCompanionsAndStartsWithThePanelHidden) {
    TestKeypad& keypad = Make();
    // Make does not set the animators: the keypad found them itself, the first on a child of the
    // panel and the second on the model.
    EXPECT_EQ(keypad.animatorUI.Get(), &panelAnimator);
    EXPECT_EQ(keypad.animator3D.Get(), &modelAnimator);
    world.Frame(kDt);
    EXPECT_FALSE(panel.ActiveSelf());
}

TEST_F(KeypadTest, AnEntryIsCheckedPastTheCodesLengthOrWhenThePanelAsks) {
    struct Case {
        const char* name;
        std::string typed;  // "code" stands for the drawn code
        bool checkAfter;    // the panel's check button
        int successes;
        int secrets;
        bool rejected;
        std::string left;  // on the display
    };
    // With a code of four digits, the fifth key starts a check by itself. That is how the secret
    // 86047 can be typed in full, and why a right code of four keys waits for the check button. A
    // rejection clears the display, while an accepted entry stays on it.
    const Case cases[] = {
        {"the code, then the check", "code", true, 1, 0, false, "code"},
        {"the code, no check yet", "code", false, 0, 0, false, "code"},
        {"one digit more", "code5", false, 0, 0, true, ""},
        {"the secret, a digit longer than the code, by itself", "86047", false, 0, 1, false, "86047"},
        {"a wrong code checked", "1111", true, 0, 0, true, ""},
        {"an empty entry checked", "", true, 0, 0, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestKeypad& keypad = Make();
        world.Frame(kDt);
        const std::string code = generator.TheCode();
        ASSERT_EQ(code.size(), 4u);
        // The row with the wrong code types 1111, which would succeed if the seed happened to draw
        // it.
        ASSERT_NE(code, "1111");
        // Puts the drawn code in place of the word and keeps what follows: for a code of 4271,
        // "code5" becomes "42715".
        const std::string typed = c.typed.starts_with("code") ? code + c.typed.substr(4) : c.typed;
        Type(keypad, typed);
        if (c.checkAfter) keypad.CheckSuccess();
        EXPECT_EQ(successes.count, c.successes);
        EXPECT_EQ(secrets.count, c.secrets);
        // Has to be read before another frame runs, since the animator may consume the trigger in
        // it.
        EXPECT_EQ(Rejected(), c.rejected);
        EXPECT_EQ(display.Text(), c.left == "code" ? code : c.left);
        if (c.rejected) {
            EXPECT_EQ(Source(keypad).LastOneShot(), buzz.get());
        }

        // The rest of the fixture lives on through the cases. Make appends notes and a flowchart
        // variable on each call, so both lists are emptied here, and the counters, trigger and
        // display go back to their starting state.
        world.DestroyNow(keypad.GetObject());
        successes.count = secrets.count = 0;
        panelAnimator.ResetTrigger("Fail");
        panel.SetActive(true);  // as the scene starts, for the next keypad to find its animator
        display.SetText("");
        generator.CodeNotes.clear();
        flow.variables.clear();
    }
}

TEST_F(KeypadTest, WithoutCodeNotesTheCodeIsZeroAndOneKeyChecks) {
    TestKeypad& keypad = Make(0);
    world.Frame(kDt);
    // Entries are compared as text, so an empty display does not pass for the number 0.
    keypad.CheckSuccess();
    EXPECT_TRUE(Rejected()) << "the empty entry is not the text 0";
    // With no digits drawn, a single key is already past the length, so this entry is checked
    // without CheckSuccess.
    keypad.AddTextToDisplay("0");
    EXPECT_EQ(successes.count, 1);
}

TEST_F(KeypadTest, ACodeWithALeadingZeroIsTypedWithoutIt) {
    TestKeypad& keypad = Make(4, SeedDrawing({0}, 0, 9));
    // Has to come after Make and before the frame. The seed was searched for draws from 0 to 9, so
    // its first digit is 0 just with this lower bound.
    generator.codeNumberMin = 0;
    world.Frame(kDt);
    ASSERT_EQ(generator.codeNumbers[0], 0);
    // For digits 0, 4, 2, 7 this is "0427", while the code is "427". The rejection empties the
    // display, so the second entry starts afresh.
    const std::string full = "0" + generator.TheCode();
    Type(keypad, full);
    keypad.CheckSuccess();
    EXPECT_EQ(successes.count, 0) << full << " is not the code";
    Type(keypad, generator.TheCode());
    keypad.CheckSuccess();
    EXPECT_EQ(successes.count, 1);
}

TEST_F(KeypadTest, BackspaceDropsTheLastKeyWithASoundAndAnEmptyDisplayStaysSilent) {
    TestKeypad& keypad = Make();
    world.Frame(kDt);
    Type(keypad, "12");
    keypad.Backspace();
    EXPECT_EQ(display.Text(), "1");
    EXPECT_EQ(Source(keypad).OneShotsPlayed(), 1);
    keypad.Backspace();
    // The third call finds nothing to drop. The count staying at 2 shows that it made no sound,
    // and that typing made none either.
    keypad.Backspace();
    EXPECT_EQ(display.Text(), "");
    EXPECT_EQ(Source(keypad).OneShotsPlayed(), 2);
}

TEST_F(KeypadTest, TogglingThePanelHidesTheOthersAndPausesThePlayerAndKeepsTheEntry) {
    TestKeypad& keypad = Make();
    world.Frame(kDt);
    // The entry is made while the panel is hidden, and it has to outlast both the opening and the
    // closing.
    Type(keypad, "12");
    keypad.ToggleKeypad();
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_FALSE(crosshair.ActiveSelf());
    EXPECT_TRUE(controller.controllerPauseState);
    keypad.ToggleKeypad();
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_TRUE(crosshair.ActiveSelf());
    EXPECT_FALSE(controller.controllerPauseState);
    EXPECT_EQ(display.Text(), "12");
}

TEST_F(KeypadTest, TheCodeFadesTheScreenAndLoadsTheFlowchartsSceneAfterTheDelay) {
    TestKeypad& keypad = Make();
    world.Frame(kDt);
    const float start = Now();
    Type(keypad, generator.TheCode());
    keypad.CheckSuccess();
    EXPECT_EQ(successes.count, 1);
    EXPECT_EQ(Source(keypad).LastOneShot(), chime.get());
    EXPECT_TRUE(FadingIn());
    // The name comes from the flowchart's sceneToChange variable, which Make sets to "diner".
    EXPECT_EQ(keypad.successSceneName, "diner");
    // The delay is five seconds. Frames of 0.25 are exact, so nothing is loaded at 4.75 and the
    // one frame that follows reaches 5.
    RunTo(start + 4.75f);
    EXPECT_TRUE(scenes.replaced.empty());
    world.Frame(kDt);
    EXPECT_EQ(scenes.replaced, std::vector<std::string>{"diner"});
}

TEST_F(KeypadTest, AnEmptySceneToChangeSoundsAndFadesButLoadsNothing) {
    TestKeypad& keypad = Make();
    // Replaces the "diner" entry from Make, before the first frame.
    flow.variables = {{"sceneToChange", std::string()}};
    world.Frame(kDt);
    Type(keypad, generator.TheCode());
    keypad.CheckSuccess();
    EXPECT_EQ(Source(keypad).LastOneShot(), chime.get());
    EXPECT_TRUE(FadingIn());
    // Ten seconds is twice the usual delay, so a load that was merely late would show up.
    RunTo(Now() + 10);
    EXPECT_TRUE(scenes.replaced.empty());
}

TEST_F(KeypadTest, TheSecretFreezesEveryoneMovesTheCameraAndEndsInTheSecretScene) {
    TestKeypad& keypad = Make();
    keypad.secretSceneName = "cellar";
    world.Frame(kDt);
    const float start = Now();
    const Vec3 cameraStart = camera.Position();
    // No CheckSuccess is needed, as the fifth key is one more than the four digits of the code.
    Type(keypad, "86047");
    EXPECT_EQ(secrets.count, 1);
    EXPECT_EQ(Source(keypad).OneShotsPlayed(), 2) << "the success and the secret sound together";
    EXPECT_FALSE(agent.Enabled());
    EXPECT_FALSE(controller.Enabled());

    world.Frame(kDt);
    // The camera covers the whole way in one second at the default speed, so a frame of 0.25 takes
    // it a quarter of the distance.
    const Vec3 quarter = Lerp(cameraStart, view.Position(), 0.25f);
    EXPECT_NEAR(Distance(camera.Position(), quarter), 0, 1e-4f)
        << "a quarter of the way after a quarter second";

    RunTo(start + 1);
    // Either answer will do: the animator may have consumed the trigger already, or it may still
    // be waiting for its frame.
    EXPECT_TRUE(modelAnimator.TriggerFiredCount("Secret") > 0 || modelAnimator.IsTriggerSet("Secret"));
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_FALSE(FadingIn());
    RunTo(start + 2);
    EXPECT_TRUE(FadingIn());
    // The steps are 0.25, 0.5 and 0.75, and the move ends without applying 1. The camera therefore
    // rests a quarter short of the viewpoint, even a second later.
    EXPECT_NEAR(Distance(camera.Position(), Lerp(cameraStart, view.Position(), 0.75f)), 0, 1e-4f)
        << "no last step at exactly 1";

    // The move is over by now, but the turning goes on: after one frame the camera faces the
    // target's new place.
    target.SetPosition({0, 0, 30});  // the camera keeps tracking it
    world.Frame(kDt);
    EXPECT_NEAR(Distance(camera.Forward(), Normalize(target.Position() - camera.Position())), 0, 1e-4f);

    // At seven seconds the knife sounds and the scene is still to come. It loads once the
    // two-second clip has run, at nine.
    RunTo(start + 7);
    EXPECT_EQ(Source(keypad).LastOneShot(), knife.get());
    EXPECT_TRUE(scenes.replaced.empty());
    RunTo(start + 9);
    EXPECT_EQ(scenes.replaced, std::vector<std::string>{"cellar"}) << "after the knife's two seconds";
}

TEST_F(KeypadTest, ACameraThatMayNotMoveStaysWhereItWasAndTheSecretStillLoads) {
    TestKeypad& keypad = Make();
    keypad.secretSceneName = "cellar";
    // A speed of 0 switches off the turning as well as the move, so both position and direction
    // are compared.
    keypad.playerCamMoveSpeed = 0;
    // Without a clip there is no length to wait for, so the scene is loaded by 7.25 seconds and
    // not at 9.
    keypad.knifeSound = nullptr;
    world.Frame(kDt);
    const Vec3 position = camera.Position();
    const Vec3 forward = camera.Forward();
    Type(keypad, "86047");
    RunTo(Now() + 7.25f);
    EXPECT_EQ(camera.Position(), position);
    EXPECT_NEAR(Distance(camera.Forward(), forward), 0, 1e-5f);
    EXPECT_EQ(scenes.replaced, std::vector<std::string>{"cellar"});
}

}  // namespace
}  // namespace gw
