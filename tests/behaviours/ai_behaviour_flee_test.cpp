/*
 * Checks how a fleeing NPC chooses where to run, when a flight starts and ends, when it calls the
 * police and how a mace attempt holds up the run. The first two tests hand a threat position
 * straight to CalculateFleePoint and look at the point or the fan of wall checks. The flight tests
 * instead move the player in and out of the NPC's 20 m view and let the world run, so the
 * sightings come from its own sight. Flight, forgetting and call share timers that go on between
 * those moves, which makes the order of moves and runs part of each test.
 */
#include "behaviours/ai_behaviour_flee.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "behaviours/mace_manager.h"
#include "behaviours/police_manager.h"
#include "npc_world.h"
#include "platform/ui_group.h"

namespace gw {
namespace {

using Lines = std::vector<std::string>;

// Makes the flight's state and the point calculation public, so that a test can ask for a flee
// point without starting a flight.
class Flee : public AIBehaviour_Flee {
  public:
    static void Describe(TypeBuilder<Flee>& t) { t.Inherit<AIBehaviour_Flee>(); }
    using AIBehaviour_Flee::CalculateFleePoint;
    using AIBehaviour_Flee::currentPoliceTimer;
    using AIBehaviour_Flee::defaultLoop;
    using AIBehaviour_Flee::fleeing;
    using AIBehaviour_Flee::forgetting;
    using AIBehaviour_Flee::loopSource;
    using AIBehaviour_Flee::policeCalled;
    using AIBehaviour_Flee::showBehaviourLogs;
};

// Opens the list of callers, which shows who called and that a second call adds nobody.
class Police : public PoliceManager {
  public:
    static void Describe(TypeBuilder<Police>& t) { t.Inherit<PoliceManager>(); }
    using PoliceManager::Callers;
};

class Overlay : public MaceManager {
  public:
    static void Describe(TypeBuilder<Overlay>& t) { t.Inherit<MaceManager>(); }
    using MaceManager::maceGroup;
};

// Three different clips tell from the loop source alone whether the NPC is calm, fleeing or on the
// phone.
struct FleeTest : NpcWorld {
    std::shared_ptr<const SoundClip> calm = SoundClip::Tone("calm", 220, 1, 0.5f);
    std::shared_ptr<const SoundClip> panic = SoundClip::Tone("panic", 330, 1, 0.5f);
    std::shared_ptr<const SoundClip> phone = SoundClip::Tone("phone", 440, 1, 0.5f);

    // A fleer at the origin facing +z whose wall checks start 1 m up, seeing all round within 20 m.
    template <class F>
    Flee& Fleer(F configure, bool withMace = false) {
        return Npc<Flee>({0, 0, 0}, 20, [&](Flee& f) {
            f.showBehaviourLogs = true;
            f.wallLayerMask = LayerMask::Of(kWallLayer);
            f.raycastOffset = {0, 1, 0};
            f.loopSource = *f.template Get<SoundSource>();
            f.defaultLoop = calm;
            f.fleeingLoop = panic;
            f.callingLoop = phone;
            // The mace is added only on request, and before configure runs.
            if (withMace) f.GetObject().template AddComponent<AIMace>().showMaceLogs = true;
            configure(f);
        });
    }
};

// Checks go straight away from the threat, then ahead, then to the sides in pairs, +15, -15, +30,
// -30 and so on. The first that gets far enough wins, and if none does, the farthest is taken. The
// sides are counted from the way the NPC faces, +z here, and not from the line to the threat.
TEST_F(FleeTest, TheFleePointTakesTheFirstFarEnoughCheckInItsOrder) {
    struct WallSpec {
        Vec3 position, size;
    };
    struct Case {
        const char* name;
        Vec3 threat;
        std::vector<WallSpec> walls;
        float wallCheckAngle;
        Vec3 chosen;
    };
    // In the third case the wall ahead spans x from -1 to 20 with its near face at z = 3. The
    // checks at +15 and -15 degrees cross z = 3 at x = 0.8 and -0.8 and hit it, and +30 hits it
    // too. The check at -30 crosses at x = -1.73, past the wall's end, and its open end is (-5,
    // 8.66).
    const float sin30 = 0.5f, cos30 = 0.8660254f;
    const Case cases[] = {
        {"open ground: straight away", {-5, 0, 0}, {}, 15, {10, 0, 0}},  // chosen: x and z only
        {"a wall close away: ahead", {-5, 0, 0}, {{{3.5f, 1, 0}, {1, 2, 40}}}, 15, {0, 0, 10}},
        {"close away and ahead: the first open side, -30",
         {-5, 0, 0},
         {{{3.5f, 1, 0}, {1, 2, 40}}, {{9.5f, 1, 3.5f}, {21, 2, 1}}},
         15,
         {-10 * sin30, 0, 10 * cos30}},
        {"a far wall away is hit where it stands", {-5, 0, 0}, {{{30.5f, 1, 0}, {1, 2, 40}}}, 15, {30, 0, 0}},
        // Threat straight above: distances count from the NPC itself; +90 and -90 tie, +90 comes first.
        {"boxed in: the farthest, the earlier on a tie",
         {0, 5, 0},
         {{{2.5f, 1, 0}, {1, 2, 6}},
          {{-2.5f, 1, 0}, {1, 2, 6}},
          {{0, 1, 1.5f}, {6, 2, 1}},
          {{0, 1, -1.5f}, {6, 2, 1}}},
         90,
         {2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SceneObject*> walls;
        // A wall is given by centre and size, so one centred at 3.5 and 1 m thick is hit at 3, and
        // one at 30.5 is hit at 30. That last hit lies beyond the 10 m of an open check and is
        // used as it is.
        for (const WallSpec& w : c.walls)
            walls.push_back(&Wall(w.position, w.size));
        Flee& flee = Fleer([&](Flee& f) { f.wallCheckAngle = c.wallCheckAngle; });
        world.Frame(0.02f);  // queries see the walls from the next step on
        const Vec3 point = flee.CalculateFleePoint(c.threat);
        // Only x and z are compared, since the checks start 1 m above the NPC and the height has
        // its own check below.
        EXPECT_NEAR(Distance(Vec2(point.x, point.z), Vec2(c.chosen.x, c.chosen.z)), 0, 0.01f)
            << point.x << "," << point.z;
        EXPECT_EQ(point.y, flee.GetTransform().Position().y);  // the NPC's height, not the checks'
        world.DestroyNow(flee.GetObject());
        for (SceneObject* wall : walls)
            world.DestroyNow(*wall);
    }
}

// The fan has three fixed checks, away, ahead and back, and one pair for each step up to the
// maximum, rounded up. Steps of 15 up to 90 make 6 pairs and 15 checks; steps of 20 make 5 pairs,
// 13 checks, and reach 100. A step or a maximum of zero leaves the three fixed ones.
TEST_F(FleeTest, TheFanHasItsCountOfSideChecksInPairsAndItsDebugColours) {
    struct Case {
        float wallCheckAngle, maxWallCheckAngle;
        size_t checks;
        float outermost;  // degrees of the last side pair
    };
    const Case cases[] = {{15, 90, 15, 90},  {20, 90, 13, 100}, {0.1f, 90, 1803, 90},
                          {180, 90, 5, 180}, {15, 0, 3, 0},     {0, 90, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wallCheckAngle << " to " << c.maxWallCheckAngle);
        Flee& flee = Fleer([&](Flee& f) {
            f.wallCheckAngle = c.wallCheckAngle;
            f.maxWallCheckAngle = c.maxWallCheckAngle;
        });
        log.Clear();
        // Lines drawn earlier may still be showing, so only the growth is counted.
        const size_t linesBefore = world.Debug().Showing().size();
        flee.CalculateFleePoint({0, 0, -5});
        // The second call shows that the warning is written once and that the list of check points
        // is made anew, not added to.
        flee.CalculateFleePoint({0, 0, -5});
        const std::vector<Vec3>& checks = flee.WallCheckPoints();
        ASSERT_EQ(checks.size(), c.checks);
        EXPECT_NEAR(Distance(checks[0], {0, 1, 10}), 0, 1e-4f);       // away
        EXPECT_NEAR(Distance(checks.back(), {0, 1, -10}), 0, 1e-4f);  // back
        // At 180 degrees the side checks point straight back and their x is about zero, so left
        // and right can't be told apart there.
        if (c.checks > 3 && c.wallCheckAngle < 180) {
            // +k then -k: to the right (+x) first.
            EXPECT_GT(checks[2].x, 0.0f);
            EXPECT_NEAR(checks[3].x, -checks[2].x, 1e-4f);
        }
        // The list runs away, ahead, the side pairs, back, so the outermost pair sits just before
        // the last entry.
        if (c.checks > 3) {
            // The fan reaches the first multiple of its step at or past the maximum, however small the step.
            const float radians = c.outermost * kDeg2Rad;
            const Vec3 right{10 * std::sin(radians), 1, 10 * std::cos(radians)};
            EXPECT_NEAR(Distance(checks[c.checks - 3], right), 0, 1e-3f);
            EXPECT_NEAR(Distance(checks[c.checks - 2], {-right.x, right.y, right.z}), 0, 1e-3f);
        }
        const bool warns = c.wallCheckAngle <= 0;
        EXPECT_EQ(log.Lines(), warns
                                   ? Lines{"AI Behaviour - Grumlo has a wallCheckAngle of 0.000000; it makes "
                                           "no side checks."}
                                   : Lines{});  // once, though asked twice
        const std::vector<DebugLine>& lines = world.Debug().Showing();
        // Each call draws one line for each check and one more in red: 15 checks make 16 lines,
        // and two calls 32.
        ASSERT_EQ(lines.size() - linesBefore, 2 * (c.checks + 1));
        // Points at the first line of the second call, whose lines lie in the same order as the
        // checks, with the red one last.
        const DebugLine* last = &lines[lines.size() - c.checks - 1];
        EXPECT_EQ(last[0].color, Color::Green());
        EXPECT_EQ(last[1].color, Color::Yellow());
        EXPECT_EQ(last[c.checks - 1].color, Color::Blue());
        EXPECT_EQ(last[c.checks].color, Color::Red());
        EXPECT_FLOAT_EQ(last[c.checks].duration, 0.25f);
        world.DestroyNow(flee.GetObject());
    }
}

// Seeing a threat isn't enough to start a flight: at 15 m it is in view and ignored, at 6 m it
// sets the NPC running. The same limit holds for the end, where a sighting at 15 m doesn't keep
// the flight going.
TEST_F(FleeTest, AFlightStartsWithinTheSafeDistanceAndEndsWhenUnseenForTheSafeTime) {
    Flee& flee = Fleer([](Flee& f) {
        f.fleeingSpeed = 8;
        f.fleeingSafeTime = 1;
    });
    CountingNavigator& nav = NavigatorOf(flee);
    const float normal = nav.agent()->Speed();
    player.GetTransform().SetPosition({0, 1, 15});  // seen, but beyond the safe distance
    Run(0.5f);
    EXPECT_FALSE(flee.fleeing);

    player.GetTransform().SetPosition({0, 1, 6});
    Run(0.5f);
    EXPECT_EQ(log.Lines().front(), "AI Behaviour - Grumlo is now fleeing from Player (Transform).");
    EXPECT_TRUE(flee.fleeing);
    EXPECT_EQ(nav.stops, 1);
    EXPECT_FLOAT_EQ(nav.agent()->Speed(), 8);
    EXPECT_TRUE(AnimatorOf(flee).GetBool("Scared"));
    EXPECT_EQ(flee.loopSource->clip, panic);
    EXPECT_EQ(nav.navTarget.Get(), nav.moveTarget());
    EXPECT_EQ(nav.currentState, AINavigation::AIState::Chasing);
    EXPECT_LT(nav.moveTarget()->Position().z, -5);  // the marker went away from the threat

    // Out of sight: forgetting starts; a far sighting does not hold the end off.
    player.GetTransform().SetPosition({0, 1, -30});
    Run(0.5f);
    EXPECT_TRUE(flee.forgetting);
    player.GetTransform().SetPosition({0, 1, 15});
    log.Clear();
    // Half a second of forgetting has gone by, and with this second the safe time of 1 s is surely
    // over.
    Run(1);
    EXPECT_EQ(log.Lines(), Lines{"AI Behaviour - Grumlo is no longer fleeing."});
    EXPECT_FALSE(flee.fleeing);
    EXPECT_FLOAT_EQ(nav.agent()->Speed(), normal);
    EXPECT_FALSE(AnimatorOf(flee).GetBool("Scared"));
    EXPECT_EQ(flee.loopSource->clip, calm);
    EXPECT_EQ(nav.starts, 1);
}

// A flight lasts about 0.6 s in sight and 0.5 s of forgetting, so about 1.1 s. That is below the 2
// s before the call after one flight and above it after two, provided the timer isn't reset in
// between.
TEST_F(FleeTest, FleeingTimeAddsUpOverFlightsUntilTheCall) {
    Police& police = world.CreateObject("Police").AddComponent<Police>();
    Flee& flee = Fleer([](Flee& f) {
        f.fleeingSafeTime = 0.5f;
        f.fleeTimeBeforeCall = 2;
    });
    for (int flight = 0; flight < 2; ++flight) {
        player.GetTransform().SetPosition({0, 1, 6});
        Run(0.6f);
        player.GetTransform().SetPosition({0, 1, -30});
        Run(1.5f);
        ASSERT_FALSE(flee.fleeing);
        // Only the second flight, number 1, may bring the call.
        EXPECT_EQ(flee.policeCalled, flight == 1) << flight;
    }
    EXPECT_GE(flee.currentPoliceTimer, 2.0f);
    // The two rounds take 4.2 s together, so staying under 3 shows that calm time between flights
    // isn't counted.
    EXPECT_LT(flee.currentPoliceTimer, 3.0f);
    EXPECT_TRUE(log.Contains("AI Behaviour - Grumlo is making The Call."));
    EXPECT_TRUE(AnimatorOf(flee).GetBool("Call"));
    EXPECT_EQ(flee.loopSource->clip, phone);  // kept after the flight that called
    ASSERT_EQ(police.Callers.size(), 1u);
    EXPECT_EQ(police.Callers[0].Get(), &flee.GetObject());

    // A later flight plays the fleeing loop and ends on the default one; the call stands.
    player.GetTransform().SetPosition({0, 1, 6});
    Run(0.6f);
    EXPECT_EQ(flee.loopSource->clip, panic);
    player.GetTransform().SetPosition({0, 1, -30});
    Run(1.5f);
    EXPECT_EQ(flee.loopSource->clip, calm);
    EXPECT_TRUE(AnimatorOf(flee).GetBool("Call"));
    EXPECT_EQ(police.Callers.size(), 1u);
}

// The long safe time keeps the flight going to the end of the test. A flee point worked out only
// from the last sighting, with the threat to the north, would still lie south.
TEST_F(FleeTest, WhileForgettingTheFleePointStillFollowsTheThreat) {
    Flee& flee = Fleer([](Flee& f) { f.fleeingSafeTime = 5; });
    CountingNavigator& nav = NavigatorOf(flee);
    player.GetTransform().SetPosition({0, 1, 6});
    Run(0.5f);
    ASSERT_TRUE(flee.fleeing);
    player.GetTransform().SetPosition({-30, 1, 0});  // out of sight, to the west
    Run(0.5f);
    ASSERT_TRUE(flee.forgetting);
    // Read now and not at the start, because the NPC has been running and the marker has to be
    // judged from where it stands.
    const Vec3 npc = flee.GetTransform().Position();
    EXPECT_GT(nav.moveTarget()->Position().x, npc.x + 5) << "flees east, away from where the threat now is";
}

// With a limit of zero the call needs no flight and no threat, so one frame is enough. A missing
// police manager costs a log line, but the call still counts as made and isn't tried again.
TEST_F(FleeTest, WithNoTimeBeforeTheCallItComesAtTheFirstPassAndNeedsNoPoliceToGoOn) {
    Flee& flee = Fleer([](Flee& f) { f.fleeTimeBeforeCall = 0; });
    world.Frame(0.02f);
    EXPECT_EQ(log.Lines(), (Lines{"AI Behaviour - Grumlo is making The Call.",
                                  "AI Behaviour - Grumlo found no police manager to call."}));
    EXPECT_TRUE(flee.policeCalled);
    EXPECT_EQ(flee.loopSource->clip, phone);
    Run(1);
    EXPECT_EQ(log.Lines().size(), 2u);  // once in its life
}

// The two cases differ only in the target's tag. With the player the NPC stands still to spray and
// runs after half a second; with anything else the attempt is dropped and it runs in the same
// pass.
TEST_F(FleeTest, AThreatInMaceRangeIsSprayedBeforeTheRunAndAnythingElseIsRunFromAtOnce) {
    struct Case {
        const char* tag;
        bool sprays;
    };
    SceneObject& screen = world.CreateObject("MaceScreen");
    UIGroup& group = screen.AddComponent<UIGroup>();
    {
        World::CreationBatch batch(world);
        screen.AddComponent<Overlay>().maceGroup = group;
    }
    for (const Case c : {Case{"Player", true}, Case{"Untagged", false}}) {
        SCOPED_TRACE(c.tag);
        player.SetTag(c.tag);
        // The player starts out of view, so the sighting falls after the log is cleared and its
        // moment is known.
        player.GetTransform().SetPosition({0, 1, -30});
        Flee& flee = Fleer([](Flee&) {}, true);
        CountingNavigator& nav = NavigatorOf(flee);
        Run(0.1f);
        player.GetTransform().SetPosition({0, 1, 3});
        log.Clear();
        Run(0.2f);  // the sighting
        ASSERT_TRUE(flee.fleeing);
        // Both cases write this line first, since the tag is looked at only after the attempt has
        // begun.
        EXPECT_EQ(log.Lines()[0], "AI Mace - Grumlo attempts to use mace");
        // At most 0.2 s have passed since the sighting, which is inside the half-second delay, so
        // the sprayer hasn't started to run.
        EXPECT_EQ(nav.currentState, c.sprays ? AINavigation::AIState::Idle : AINavigation::AIState::Chasing);
        Run(0.6f);  // past the half-second delay
        EXPECT_EQ(nav.currentState, AINavigation::AIState::Chasing);
        EXPECT_EQ(AnimatorOf(flee).TriggerFiredCount("Mace"), c.sprays ? 1 : 0);
        // The overlay is shared by both cases. It has to have faded after the first, or the second
        // would find it still showing without a spray.
        EXPECT_EQ(group.Alpha() > 0.5f, c.sprays);
        if (!c.sprays) {
            EXPECT_EQ(log.Lines()[1],
                      "AI Mace - Grumlo's closest target is not tagged as Player. Aborting mace attempt.");
        }
        world.DestroyNow(flee.GetObject());
        Run(1.5f);  // the overlay clears
    }
}

}  // namespace
}  // namespace gw
