/*
 * Tests a player component that starts the feedback effects sitting on its own object: a camera
 * shake, an overlay flash and a one-shot sound. Playing an effect starts it, and world frames then
 * carry it forward until its duration has passed. The shake and the flash borrow a value that
 * belongs to something else, so most checks are about giving it back, whether the effect runs out,
 * is replayed, or is cut short. The last test loads the same effects from scene text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/files/game_config.h"
#include "engine/files/scene_loader.h"
#include "platform/camera.h"
#include "platform/camera_shake_feedback.h"
#include "platform/feedback_player.h"
#include "platform/sound_feedback.h"
#include "platform/type_registry.h"
#include "platform/ui_flash_feedback.h"
#include "platform/ui_group.h"
#include "platform/world.h"

namespace gw {
namespace {

constexpr float kDt = 1.0f / 16;  // exact in binary, so elapsed times add up without rounding
const Vec3 kRest{0.3f, 1.7f, -0.1f};

// A main camera under a rig, an overlay, and an object carrying the player and its effects.
struct FeedbackTest : ::testing::Test {
    // The world has to be declared first: members are initialised in declaration order, and the
    // log capture and all the references below are taken from it.
    World world;
    LogCapture log{world.GetLog()};
    SceneObject& rig = world.CreateObject("Rig");
    SceneObject& eyes = world.CreateObject("Eyes", &rig.GetTransform());
    UIGroup& overlay = world.CreateObject("Overlay").AddComponent<UIGroup>();
    SceneObject& object = world.CreateObject("Feedback");
    FeedbackPlayer& player = object.AddComponent<FeedbackPlayer>();
    CameraShakeFeedback& shake = object.AddComponent<CameraShakeFeedback>();
    UIFlashFeedback& flash = object.AddComponent<UIFlashFeedback>();

    FeedbackTest() {
        rig.GetTransform().SetPosition({4, 0, 2});
        eyes.SetTag("MainCamera");
        eyes.AddComponent<Camera>();
        eyes.GetTransform().SetLocalPosition(kRest);
        // At kDt a frame this lasts 8 frames, and the flash's 0.25 s below lasts 4. The frame
        // counts in the tests follow from these two numbers.
        shake.duration = 0.5f;
        shake.amplitude = 0.1f;
        flash.group = overlay;
        flash.alpha = 1;
        flash.duration = 0.25f;
        overlay.SetAlpha(0.2f);
    }
    Vec3 Eyes() const { return eyes.GetTransform().LocalPosition(); }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            world.Frame(kDt);
    }
};

TEST_F(FeedbackTest, PlayingCountsAndStartsEveryEnabledEffect) {
    UIGroup& other = world.CreateObject("Other").AddComponent<UIGroup>();
    UIFlashFeedback& off = object.AddComponent<UIFlashFeedback>();
    off.group = other;
    off.SetEnabled(false);
    // Four frames make 0.25 s, the time LastPlayTime must report after the first play.
    Run(4);
    EXPECT_EQ(player.PlayCount(), 0);
    ASSERT_TRUE(CallOperation(player, "PlayFeedbacks"));
    EXPECT_EQ(player.PlayCount(), 1);
    EXPECT_FLOAT_EQ(player.LastPlayTime(), 0.25f);
    EXPECT_TRUE(shake.Shaking());
    EXPECT_TRUE(flash.Flashing());
    EXPECT_FALSE(off.Flashing());

    // Two frames later both effects are still running, the flash at its peak, so the second play
    // restarts them midway. StopFeedbacks must still bring back the values from before the first
    // play.
    Run(2);
    player.PlayFeedbacks();
    EXPECT_EQ(player.PlayCount(), 2);
    EXPECT_FLOAT_EQ(player.LastPlayTime(), 0.375f);

    player.SetEnabled(false);
    player.PlayFeedbacks();
    EXPECT_EQ(player.PlayCount(), 2) << "a switched-off player plays nothing";
    player.SetEnabled(true);
    player.StopFeedbacks();
    EXPECT_FALSE(shake.Shaking());
    EXPECT_EQ(Eyes(), kRest);
    EXPECT_FLOAT_EQ(overlay.Alpha(), 0.2f);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FeedbackTest, ASoundPlaysItsClipOnceOverItsSource) {
    SoundSource& siren = object.AddComponent<SoundSource>();
    SoundFeedback* sound = nullptr;
    {
        World::CreationBatch batch(world);
        // The effect is added after the player and never handed to it, and the sound source is not
        // named either. Sharing an object is enough for them to work together.
        sound = &object.AddComponent<SoundFeedback>();
        sound->clip = SoundClip::Tone("wail", 600, 0.5f, 1);
        sound->volume = 0.5f;
    }
    player.PlayFeedbacks();
    // A second play in the same frame adds another one-shot, so the count reaches 2.
    player.PlayFeedbacks();
    EXPECT_EQ(siren.OneShotsPlayed(), 2);
    EXPECT_EQ(siren.LastOneShot()->Name(), "wail");
    sound->clip = nullptr;
    player.PlayFeedbacks();
    EXPECT_EQ(siren.OneShotsPlayed(), 2);  // no clip, no sound
}

TEST_F(FeedbackTest, AShakeSwingsTheMainCameraForItsDurationAndPutsItBackExactly) {
    Run(1);
    shake.Play();
    float widest = 0;
    for (int i = 0; i < 7; ++i) {  // 0.5 s is 8 frames; the eighth ends the shake
        Run(1);
        ASSERT_TRUE(shake.Shaking()) << i;
        const Vec3 swing = Eyes() - kRest;
        EXPECT_LE(std::abs(swing.x), shake.amplitude) << i;
        EXPECT_LE(std::abs(swing.y), shake.amplitude) << i;
        widest = std::max(widest, Length(swing));
        EXPECT_EQ(Eyes().z, kRest.z) << "the swing stays in the view's plane";
    }
    // The checks in the loop only set upper limits, which a shake that never moved would also
    // pass. This one demands a visible swing.
    EXPECT_GT(widest, 0.03f);
    Run(1);
    EXPECT_FALSE(shake.Shaking());
    EXPECT_EQ(Eyes(), kRest);
    Run(3);
    EXPECT_EQ(Eyes(), kRest);
}

TEST_F(FeedbackTest, AShakeKeepsOthersMovesAndEndsCleanlyWhenCutShort) {
    enum class Cut { None, PlayAgain, Disable, Deactivate };
    struct Case {
        const char* name;
        Vec3 moved;  // what someone else adds during the shake
        Cut cut;
        Vec3 end;
    };
    const Case cases[] = {
        {"moved meanwhile", {0, 0, 1}, Cut::None, kRest + Vec3(0, 0, 1)},
        {"played again", {0, 0, 0}, Cut::PlayAgain, kRest},
        {"effect switched off", {0, 0, 0}, Cut::Disable, kRest},
        {"object deactivated", {0, 0, 0}, Cut::Deactivate, kRest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves the camera one unit away from its rest, so each case starts by
        // putting it back.
        eyes.GetTransform().SetLocalPosition(kRest);
        shake.Play();
        Run(3);
        // The move is added to the camera's current, swung position, as other code moving it
        // mid-shake would do. The shake must later take out its own offset only, not write back a
        // remembered position.
        eyes.GetTransform().SetLocalPosition(Eyes() + c.moved);
        Run(1);
        if (c.cut == Cut::PlayAgain) shake.Play();
        if (c.cut == Cut::Disable) shake.SetEnabled(false);
        if (c.cut == Cut::Deactivate) object.SetActive(false);
        // Ten frames outlast every case: an undisturbed shake has 4 of its 8 frames left here, and
        // a replayed one has all 8.
        Run(10);
        EXPECT_FALSE(shake.Shaking());
        // Adding and removing offsets around someone else's move can leave a rounding error, hence
        // the tolerance. Where nobody moved the camera, the check below asks for the exact rest
        // position.
        EXPECT_NEAR(Distance(Eyes(), c.end), 0, 1e-6f);
        if (c.moved == Vec3(0)) {
            EXPECT_EQ(Eyes(), c.end);
        }
        // The fixture is shared by all cases, so whatever a cut switched off is switched on again
        // for the next one.
        shake.SetEnabled(true);
        object.SetActive(true);
    }
}

TEST_F(FeedbackTest, AShakeWithATargetLeavesTheCameraAloneAndOneWithNothingToShakeSaysSo) {
    SceneObject& prop = world.CreateObject("Prop");
    shake.target = prop.GetTransform();
    shake.Play();
    Run(2);
    EXPECT_NE(prop.GetTransform().LocalPosition(), Vec3(0));
    EXPECT_EQ(Eyes(), kRest);
    Run(10);
    EXPECT_EQ(prop.GetTransform().LocalPosition(), Vec3(0));

    shake.duration = 0;
    shake.Play();
    EXPECT_FALSE(shake.Shaking()) << "a shake of no length moves nothing";

    // A valid duration is restored so that the missing target and camera are the only reason left
    // for the shake not to start. The log is compared as a whole, which also shows that the
    // zero-length shake above reported nothing.
    shake.duration = 0.5f;
    shake.target = nullptr;
    world.DestroyNow(eyes);
    shake.Play();
    EXPECT_FALSE(shake.Shaking());
    EXPECT_EQ(log.Lines(), std::vector<std::string>{
                               "CameraShakeFeedback on 'Feedback': no target and no main camera to shake"});
}

TEST_F(FeedbackTest, AFlashPulsesTheAlphaToItsValueAndBack) {
    struct Case {
        const char* name;
        bool replay;  // played again at the peak
        std::vector<float> alphas;
    };
    // The flash rises for half its duration and falls for the other half. From 0.2 to 1 in two
    // frames, the first frame gives 0.2 + 0.8 / 2 = 0.6.
    const Case cases[] = {
        {"once", false, {0.2f, 0.6f, 1, 0.6f, 0.2f, 0.2f}},
        {"again at the peak, from where it began", true, {0.2f, 0.6f, 1, 0.2f, 0.6f, 1, 0.6f, 0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run(1);
        flash.Play();
        for (size_t i = 0; i < c.alphas.size(); ++i) {
            // The replay takes the place of a frame, so alphas[3] is read with no time passed. It
            // is 0.2 and not 1: had the flash taken its peak as the new starting value, the
            // overlay would never return to 0.2.
            if (i > 0 && c.replay && i == 3) {
                flash.Play();
            } else if (i > 0) {
                Run(1);
            }
            EXPECT_NEAR(overlay.Alpha(), c.alphas[i], 1e-6f) << i;
        }
        EXPECT_FALSE(flash.Flashing());
        EXPECT_EQ(overlay.Alpha(), 0.2f);
    }

    flash.Play();
    Run(2);
    flash.SetEnabled(false);
    EXPECT_EQ(overlay.Alpha(), 0.2f) << "switched off mid-flash, it puts the alpha back";
    flash.SetEnabled(true);
    flash.duration = -1;
    flash.Play();
    EXPECT_FALSE(flash.Flashing());
    EXPECT_EQ(overlay.Alpha(), 0.2f);
}

TEST(FeedbackSceneTest, EffectsAreConfiguredInSceneData) {
    World world;
    // Component types named in the scene text must be registered before the scene is loaded.
    world.Types().Add<Camera>();
    world.Types().Add<UIGroup>();
    world.Types().Add<FeedbackPlayer>();
    world.Types().Add<CameraShakeFeedback>();
    world.Types().Add<UIFlashFeedback>();
    const GameConfig game = GameConfig::Parse("name: Test\nlayers: {Default: 0}\nscenes: [a]\n", "game.yaml");
    SceneLoader(world, game)
        .Load(R"(
objects:
  - name: Flash
    components:
      - {type: UIGroup, alpha: 0}
  - name: Hit
    components:
      - type: FeedbackPlayer
      - {type: CameraShakeFeedback, target: /Flash, duration: 0.4, amplitude: 0.15, frequency: 12}
      - {type: UIFlashFeedback, group: /Flash, alpha: 0.8, duration: 0.3}
)",
              "s.yaml", 1);
    SceneObject* hit = world.Find("Hit");
    ASSERT_NE(hit, nullptr);
    CameraShakeFeedback* shake = hit->Get<CameraShakeFeedback>();
    UIFlashFeedback* flash = hit->Get<UIFlashFeedback>();
    ASSERT_TRUE(shake && flash);
    UIGroup* group = world.Find("Flash")->Get<UIGroup>();
    // The same path, /Flash, fills two kinds of reference: the object's transform for the shake's
    // target and its UIGroup for the flash's group.
    EXPECT_EQ(shake->target.Get(), &world.Find("Flash")->GetTransform());
    EXPECT_FLOAT_EQ(shake->duration, 0.4f);
    EXPECT_FLOAT_EQ(shake->amplitude, 0.15f);
    EXPECT_FLOAT_EQ(shake->frequency, 12);
    EXPECT_EQ(flash->group.Get(), group);
    EXPECT_FLOAT_EQ(flash->alpha, 0.8f);
    EXPECT_FLOAT_EQ(flash->duration, 0.3f);

    world.Frame(0.05f);
    hit->Get<FeedbackPlayer>()->PlayFeedbacks();
    EXPECT_TRUE(shake->Shaking());
    world.Frame(0.05f);
    // 0.05 s is a third of the way to the peak at 0.15 s, so the alpha should be near 0.8 / 3,
    // about 0.27.
    EXPECT_GT(group->Alpha(), 0);
}

}  // namespace
}  // namespace gw
