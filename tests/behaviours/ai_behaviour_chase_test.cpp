/*
 * Drives one chasing NPC by hand and checks what a sighting does to its navigator, animator, loop
 * source and face flowchart. Chaser builds the NPC, Sight hands it a target and Frames moves the
 * clock on in quarter seconds, so times in the tests are frame counts times 0.25. The tests run at
 * least one frame before the first sighting. Pause, forgetting and cooldown are checked on the
 * frame where they fall due and, where it matters, on the one before.
 */
#include "behaviours/ai_behaviour_chase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "npc_world.h"
#include "platform/narrative_flowchart.h"

namespace gw {
namespace {

using Lines = std::vector<std::string>;
constexpr float kDt = 0.25f;  // exact in binary, so deadlines fall on frames
const std::string kChasing = "AI Chase Behaviour - Grumlo is now chasing ";

// The using declarations make these members public here, so that tests can set them before the NPC
// starts and read them between frames.
class Chase : public AIBehaviour_Chase {
  public:
    static void Describe(TypeBuilder<Chase>& t) { t.Inherit<AIBehaviour_Chase>(); }
    using AIBehaviour_Chase::chasing;
    using AIBehaviour_Chase::chasingLoop;
    using AIBehaviour_Chase::currentForgetTargetTimer;
    using AIBehaviour_Chase::defaultLoop;
    using AIBehaviour_Chase::delayingAfterForgetting;
    using AIBehaviour_Chase::loopSource;
    using AIBehaviour_Chase::sfxSource;
    using AIBehaviour_Chase::showBehaviourLogs;
    using AIBehaviour_Chase::targetSpottedSound;
};

// MakeFaces runs as a member initialiser and needs the world, which exists by then because the
// NpcWorld base is built before this struct's own members.
struct ChaseTest : NpcWorld {
    NarrativeFlowchart& faces = MakeFaces();
    std::shared_ptr<const SoundClip> calm = SoundClip::Tone("calm", 220, 1, 0.5f);
    std::shared_ptr<const SoundClip> hunt = SoundClip::Tone("hunt", 330, 1, 0.5f);

    // Each face block writes its name into the flowchart's "face" variable.
    NarrativeFlowchart& MakeFaces() {
        NarrativeFlowchart& chart = world.CreateObject("Faces").AddComponent<NarrativeFlowchart>();
        // The variable starts as a word that no block writes, so a test can tell that no face
        // block has run.
        chart.variables = {{"face", std::string("none")}};
        for (const char* face : {"Anger", "Scare", "Idle"}) {
            NarrativeCommand set;
            set.kind = NarrativeCommand::Kind::Set;
            set.text = "face";
            set.value = std::string(face);
            chart.blocks.push_back({face, {set}});
        }
        return chart;
    }

    // A chaser that sees only what the test shows it, with the default settings unless `configure`
    // changes them, its loops set and its face blocks wired.
    template <class F>
    Chase& Chaser(F configure) {
        return Npc<Chase>({0, 0, 0}, 0, [&](Chase& c) {
            c.showBehaviourLogs = true;
            c.loopSource = *c.template Get<SoundSource>();
            c.defaultLoop = calm;
            c.chasingLoop = hunt;
            c.anger = {faces, "Anger"};
            c.scare = {faces, "Scare"};
            c.idle = {faces, "Idle"};
            // This comes last so that a test's own settings win over the ones above.
            configure(c);
        });
    }
    std::string Face() const { return faces.GetStringVariable("face"); }
    float Speed(const Chase& c) const { return NavigatorOf(c).agent()->Speed(); }
    // Four frames make one second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(kDt);
    }
};

// The first sighting comes at 0.25 s and the pause lasts 1 s. The second sighting at 0.75 s
// therefore falls inside it, and the third at 1.25 s comes just as it is over.
TEST_F(ChaseTest, TheFirstSightingReactsThenIgnoresSightingsForThePause) {
    Chase& chase = Chaser([](Chase& c) {
        c.delayOnTargetSpotted = 1;
        c.animationOnTargetSpotted = true;
        c.agentSpeedOverride = 6;
        c.targetSpottedSound = SoundClip::Tone("gasp", 880, 0.2f, 1);
    });
    // The default loop is already set when the NPC is built, before a frame has run.
    EXPECT_EQ(chase.loopSource->clip, calm);
    Frames(1);
    Sight(chase, player);
    CountingNavigator& nav = NavigatorOf(chase);
    EXPECT_EQ(log.Lines(), Lines{kChasing + "Player"});
    EXPECT_TRUE(chase.chasing);
    EXPECT_EQ(nav.stops, 1);
    EXPECT_EQ(nav.navTarget.Get(), &player.GetTransform());
    EXPECT_EQ(nav.currentState, AINavigation::AIState::Chasing);
    EXPECT_FLOAT_EQ(Speed(chase), 0);  // stands for the pause
    EXPECT_EQ(Face(), "Scare");        // the reaction's block, not the anger one
    EXPECT_EQ(chase.loopSource->clip, hunt);
    EXPECT_EQ(chase.loopSource->OneShotsPlayed(), 1);  // no effects source: over the loop
    // Kept to show below that an ignored sighting doesn't put off the moment of forgetting.
    const float deadline = chase.currentForgetTargetTimer;

    Frames(2);  // half a second: still pausing
    log.Clear();
    Sight(chase, player);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FLOAT_EQ(chase.currentForgetTargetTimer, deadline);
    EXPECT_EQ(nav.stops, 1);
    EXPECT_EQ(AnimatorOf(chase).TriggerFiredCount("Aggro"), 1);

    Frames(2);  // the pause is over and the speed restored
    // Read before the next sighting, so it is the frame that gives the speed back and not the
    // sighting.
    EXPECT_FLOAT_EQ(Speed(chase), nav.agentDefaultSpeed());
    Sight(chase, player);
    EXPECT_EQ(log.Lines(), Lines{kChasing + "Player"});
    EXPECT_FLOAT_EQ(Speed(chase), 6);  // the override, from the first sighting after the reaction
    EXPECT_EQ(Face(), "Anger");
}

TEST_F(ChaseTest, WithoutAPauseTheChaseStartsAtOnceAndTheSpeedComesBackNextFrame) {
    Chase& chase = Chaser([](Chase&) {});
    Frames(1);
    Sight(chase, player);
    // Even without a pause the reaction stops the NPC until the next frame.
    EXPECT_FLOAT_EQ(Speed(chase), 0);
    Frames(1);
    EXPECT_FLOAT_EQ(Speed(chase), NavigatorOf(chase).agentDefaultSpeed());
    Sight(chase, player);  // accepted at once: no pause to sit out
    EXPECT_EQ(log.Lines(), (Lines{kChasing + "Player", kChasing + "Player"}));
}

// Two sightings are needed in each case: the first is spent on the reaction, and the second, a
// frame later, applies loop, speed and face for good. The untagged target still gets chased, but
// with the calm loop, the scared face and no override.
TEST_F(ChaseTest, OnlyThePlayerChangesTheLoopTheSpeedAndTheFace) {
    struct Case {
        const char* tag;
        float agentSpeedOverride;
        float speed;  // at the second sighting
        const char* face;
        bool huntLoop;
    };
    const Case cases[] = {
        {"Player", 6, 6, "Anger", true},
        {"Player", -1, 3.5f, "Anger", true},  // no override: the speed is left alone
        {"Untagged", 6, 3.5f, "Scare", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.agentSpeedOverride));
        SceneObject& target = Body("Target", {0, 1, 5}, c.tag);
        Chase& chase = Chaser([&](Chase& ch) { ch.agentSpeedOverride = c.agentSpeedOverride; });
        // A known speed before the first sighting means that a later 6 can only come from the
        // override.
        NavigatorOf(chase).agent()->SetSpeed(3.5f);
        Frames(1);
        Sight(chase, target);
        Frames(1);
        Sight(chase, target);
        EXPECT_FLOAT_EQ(Speed(chase), c.speed);
        EXPECT_EQ(Face(), c.face);
        EXPECT_EQ(chase.loopSource->clip, c.huntLoop ? hunt : calm);
        chase.StopChasing();
        // Only an override is undone.
        EXPECT_FLOAT_EQ(Speed(chase), c.agentSpeedOverride >= 0 ? 3.5f : c.speed);
        EXPECT_EQ(chase.loopSource->clip, calm);
        EXPECT_EQ(Face(), "Idle");
        world.DestroyNow(chase.GetObject());
        world.DestroyNow(target);
        // The flowchart is shared by the cases, so a face left over from one could let the next
        // pass wrongly.
        faces.SetStringVariable("face", "none");
    }
}

// An accepted sighting sets the deadline to its own time plus forgetTargetTime: 0.25 + 2 = 2.25,
// then 1.25 + 2 = 3.25. The delay before the restart counts from the forgetting, so it ends at
// 3.25 + 1 = 4.25.
TEST_F(ChaseTest, TheChaseIsForgottenAfterItsTimeAndTheSpecialBehaviourRestartsAfterTheDelay) {
    Chase& chase = Chaser([](Chase& c) {
        c.forgetTargetTime = 2;
        c.delayAfterForget = 1;
    });
    Frames(1);
    Sight(chase, player);  // at 0.25
    Frames(4);
    Sight(chase, player);  // at 1.25: the deadline moves to 3.25
    log.Clear();
    Frames(7);  // 3.0
    // The first deadline, 2.25, is already past here, so a chase still running shows that the
    // second sighting moved it.
    EXPECT_TRUE(chase.chasing);
    Frames(1);  // 3.25
    EXPECT_EQ(log.Lines(), (Lines{"AI Chase Behaviour - Grumlo forgot target.",
                                  "AI Chase Behaviour - Grumlo stopped chasing."}));
    EXPECT_FALSE(chase.chasing);
    EXPECT_EQ(NavigatorOf(chase).navTarget.Get(), nullptr);  // cleared: it stands where it is
    EXPECT_TRUE(chase.delayingAfterForgetting);
    // This stops at 4.0, one frame short of the restart.
    Frames(3);
    EXPECT_EQ(NavigatorOf(chase).starts, 0);
    Frames(1);  // 4.25
    EXPECT_EQ(NavigatorOf(chase).starts, 1);
    EXPECT_FALSE(chase.delayingAfterForgetting);
}

// The restart needs both a delay above zero and no sighting while it runs. A delay of zero means
// no restart at all, not one at once, which is why the second case expects none.
TEST_F(ChaseTest, ASightingDuringTheForgetDelayResumesTheChaseWithoutARestart) {
    struct Case {
        float delayAfterForget;
        bool sightingInDelay;
        int starts;
    };
    for (const Case c : {Case{1, true, 0}, Case{0, false, 0}, Case{1, false, 1}}) {
        SCOPED_TRACE(testing::Message() << c.delayAfterForget << " " << c.sightingInDelay);
        Chase& chase = Chaser([&](Chase& ch) {
            ch.forgetTargetTime = 2;
            ch.delayAfterForget = c.delayAfterForget;
        });
        Frames(1);
        Sight(chase, player);
        Frames(8);  // forgotten at 2.25; a restart would come at 3.25
        ASSERT_FALSE(chase.chasing);
        if (c.sightingInDelay) Sight(chase, player);
        // These frames lead from 2.25 to 3.75, past the restart due at 3.25. A chase resumed at
        // 2.25 has its new deadline at 4.25 and so is still on at the check.
        Frames(6);
        EXPECT_EQ(NavigatorOf(chase).starts, c.starts);
        EXPECT_EQ(chase.chasing, c.sightingInDelay);
        world.DestroyNow(chase.GetObject());
    }
}

// A speed of zero right after a sighting is the sign of the reaction. The chase is forgotten after
// half a second, so each sighting here, one second apart, begins a new chase, and only the
// cooldown decides whether the NPC reacts.
TEST_F(ChaseTest, TheReactionComesBackOnlyStrictlyAfterItsCooldown) {
    Chase& chase = Chaser([](Chase& c) {
        c.targetSpottedCooldown = 2;
        c.forgetTargetTime = 0.5f;
        c.delayAfterForget = 0;
    });
    const float normal = Speed(chase);
    Frames(4);
    Sight(chase, player);  // at 1.0: reaction, cooldown until 3.0
    ASSERT_FLOAT_EQ(Speed(chase), 0);
    Frames(4);  // 2.0: forgotten; the speed is back
    ASSERT_FALSE(chase.chasing);
    Sight(chase, player);
    EXPECT_FLOAT_EQ(Speed(chase), normal);  // during the cooldown: no reaction
    Frames(4);  // 3.0: forgotten again, exactly at the cooldown's end
    ASSERT_FALSE(chase.chasing);
    Sight(chase, player);
    // At 3.0 the time equals the cooldown's end, and equal doesn't count as over.
    EXPECT_FLOAT_EQ(Speed(chase), normal);  // not yet strictly after it
    Frames(4);  // 4.0
    Sight(chase, player);
    EXPECT_FLOAT_EQ(Speed(chase), 0);
}

TEST_F(ChaseTest, ADisabledChaserHearsNothingAndAnEmptyListIsIgnored) {
    Chase& chase = Chaser([](Chase&) {});
    Frames(1);
    // The event is raised without a target in the list, and the handler has to cope with that.
    SightOf(chase).OnTargetsAcquired.Raise();  // nothing listed
    chase.SetEnabled(false);
    Sight(chase, player);
    EXPECT_FALSE(chase.chasing);
    chase.SetEnabled(true);
    Sight(chase, player);
    EXPECT_TRUE(chase.chasing);
    // Switching off and on again must leave one handler; a second one would handle each sighting
    // twice.
    EXPECT_EQ(SightOf(chase).OnTargetsAcquired.Count(), 1u);
}

}  // namespace
}  // namespace gw
