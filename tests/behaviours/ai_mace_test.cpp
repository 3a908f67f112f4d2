/*
 * Plays an NPC's mace attack from sighting to screen effect in a small simulated world. A test
 * puts one target into the NPC's perception by hand and calls UseMace, which checks the target's
 * tag, turns the NPC, fires its trigger and, after a delay, hands the spray to the mace manager.
 * The outcome is read from the overlay's alpha, the animator, the feedback count and the log. A
 * frame runs between building the scene and the spray, so that the manager has cleared its overlay
 * first.
 */
#include "behaviours/ai_mace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviours/mace_manager.h"
#include "npc_world.h"
#include "platform/feedback_player.h"
#include "platform/ui_group.h"

namespace gw {
namespace {

using Lines = std::vector<std::string>;

class Overlay : public MaceManager {
  public:
    static void Describe(TypeBuilder<Overlay>& t) { t.Inherit<MaceManager>(); }
    using MaceManager::maceGroup;
};

struct MaceTest : NpcWorld {
    // A mace user that sees what the test shows it, with a feedback to play.
    AIMace& Sprayer() {
        return Npc<AIMace>({0, 0, 0}, 0, [](AIMace& m) {
            m.showMaceLogs = true;
            m.maceFeedback = m.GetObject().AddComponent<FeedbackPlayer>();
        });
    }
    UIGroup& Screen() {
        SceneObject& screen = world.CreateObject("MaceScreen");
        UIGroup& group = screen.AddComponent<UIGroup>();
        // The batch holds back the manager's creation step until the overlay is assigned on the
        // next line.
        World::CreationBatch batch(world);
        screen.AddComponent<Overlay>().maceGroup = group;
        return group;
    }
};

TEST_F(MaceTest, ASprayTurnsToThePlayerAndHandsTheEffectOverAfterItsDelay) {
    UIGroup& group = Screen();
    AIMace& mace = Sprayer();
    player.GetTransform().SetPosition({3, 1, 0});
    world.Frame(0.02f);
    ASSERT_FLOAT_EQ(group.Alpha(), 0);
    Sight(mace, player);
    mace.UseMace();
    EXPECT_TRUE(mace.usingMace());  // already on return
    EXPECT_EQ(log.Lines(), Lines{"AI Mace - Grumlo attempts to use mace"});
    EXPECT_EQ(NavigatorOf(mace).navTarget.Get(), nullptr);
    EXPECT_TRUE(NavigatorOf(mace).waiting());  // turning toward the player
    EXPECT_EQ(mace.Get<FeedbackPlayer>()->PlayCount(), 1);
    // These 23 frames of 0.02 s end at 0.46 s and the next three at 0.52 s, so the handover has to
    // fall between the two checks.
    Run(0.46f);
    EXPECT_TRUE(mace.usingMace());
    EXPECT_FLOAT_EQ(group.Alpha(), 0);
    Run(0.06f);
    EXPECT_FALSE(mace.usingMace());
    EXPECT_GT(group.Alpha(), 0.9f);
    EXPECT_EQ(AnimatorOf(mace).TriggerFiredCount("Mace"), 1);
    EXPECT_GT(Dot(mace.GetTransform().Forward(), Vec3(1, 0, 0)), 0.9f);  // faced the player
}

TEST_F(MaceTest, ANonPlayerTargetGetsNoTurnNoTriggerAndNoScreenEffect) {
    UIGroup& group = Screen();
    // The player stands where it stood in the successful spray; without its tag it is no longer a
    // valid target.
    player.SetTag("Untagged");
    player.GetTransform().SetPosition({3, 1, 0});
    AIMace& mace = Sprayer();
    world.Frame(0.02f);
    Sight(mace, player);
    mace.UseMace();
    EXPECT_FALSE(mace.usingMace());
    EXPECT_FALSE(NavigatorOf(mace).waiting());
    Run(1);
    EXPECT_FLOAT_EQ(group.Alpha(), 0);
    EXPECT_EQ(AnimatorOf(mace).TriggerFiredCount("Mace"), 0);
    EXPECT_EQ(mace.Get<FeedbackPlayer>()->PlayCount(), 0);
    EXPECT_LT(Dot(mace.GetTransform().Forward(), Vec3(0, 0, 1)), 1.01f);
    EXPECT_GT(Dot(mace.GetTransform().Forward(), Vec3(0, 0, 1)), 0.99f);  // still facing +z
}

TEST_F(MaceTest, AnythingButThePlayerAbortsTheAttemptAndNoManagerIsOneWarning) {
    struct Case {
        const char* tag;
        Lines lines;
    };
    const Case cases[] = {
        {"Untagged",
         {"AI Mace - Grumlo attempts to use mace",
          "AI Mace - Grumlo's closest target is not tagged as Player. Aborting mace attempt."}},
        {"Player",
         {"AI Mace - Grumlo attempts to use mace", "AI Mace - Grumlo found no mace manager to show the spray."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        player.SetTag(c.tag);
        AIMace& mace = Sprayer();
        world.Frame(0.02f);
        // Clearing after the first frame leaves just the attempt's own lines for the exact
        // comparison below.
        log.Clear();
        Sight(mace, player);
        mace.UseMace();
        EXPECT_EQ(mace.usingMace(), c.tag == std::string("Player"));
        // No screen was built here, so the player's case goes through the whole attempt, trigger
        // included, and logs its warning when the delay ends.
        Run(0.6f);
        EXPECT_EQ(log.Lines(), c.lines);
        EXPECT_FALSE(mace.usingMace());
        EXPECT_EQ(AnimatorOf(mace).TriggerFiredCount("Mace"), c.tag == std::string("Player") ? 1 : 0);
        world.DestroyNow(mace.GetObject());
    }
}

TEST_F(MaceTest, ASecondSprayDuringTheFirstStartsOverAndHandsOverOnce) {
    UIGroup& group = Screen();
    AIMace& mace = Sprayer();
    world.Frame(0.02f);
    Sight(mace, player);
    mace.UseMace();
    Run(0.3f);
    Sight(mace, player);
    mace.UseMace();
    EXPECT_TRUE(mace.usingMace());
    Run(0.3f);  // the first spray's moment: nothing is handed over
    EXPECT_FLOAT_EQ(group.Alpha(), 0);
    // By now 0.6 s have passed since the second call, so its own handover is done and the fade has
    // begun.
    Run(0.3f);
    EXPECT_GT(group.Alpha(), 0.5f);
    EXPECT_EQ(AnimatorOf(mace).TriggerFiredCount("Mace"), 2);
}

}  // namespace
}  // namespace gw
