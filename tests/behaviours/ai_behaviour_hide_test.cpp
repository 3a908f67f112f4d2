/*
 * Checks how an NPC picks a hiding spot, runs there, looks around and, after enough hides, calls
 * the police. With a view radius of 0 sightings come only from Sight; with 30 its own sight
 * reports whatever stays in range, so new runs can start by themselves. Much of the proof is in
 * the log: RunUntil goes on to a given line and LinesWith counts lines since the last clear. Spots
 * are references to objects in the world, and several tests destroy those objects to see how the
 * NPC copes with having nowhere to go.
 */
#include "behaviours/ai_behaviour_hide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "behaviours/ai_mace.h"
#include "npc_world.h"

namespace gw {
namespace {

using Lines = std::vector<std::string>;
const std::string kTag = "AI Hide Behaviour - ";

// Opens the loops, the call flag and the current threat to the tests. An empty targetToFleeFrom is
// how they tell that no run is going on.
class Hide : public AIBehaviour_Hide {
  public:
    static void Describe(TypeBuilder<Hide>& t) { t.Inherit<AIBehaviour_Hide>(); }
    using AIBehaviour_Hide::defaultLoop;
    using AIBehaviour_Hide::loopSource;
    using AIBehaviour_Hide::policeCalled;
    using AIBehaviour_Hide::showBehaviourLogs;
    using AIBehaviour_Hide::targetToFleeFrom;
};

struct HideTest : NpcWorld {
    std::shared_ptr<const SoundClip> calm = SoundClip::Tone("calm", 220, 1, 0.5f);
    std::shared_ptr<const SoundClip> shiver = SoundClip::Tone("shiver", 330, 1, 0.5f);
    std::shared_ptr<const SoundClip> phone = SoundClip::Tone("phone", 440, 1, 0.5f);

    // Spots are named by their place in the list, Spot0, Spot1 and so on, and the tests tell them
    // apart by those names after the NPC has changed the order.
    std::vector<Ref<Transform>> Spots(const std::vector<Vec3>& positions) {
        std::vector<Ref<Transform>> spots;
        for (size_t i = 0; i < positions.size(); ++i) {
            SceneObject& spot = world.CreateObject("Spot" + std::to_string(i));
            spot.GetTransform().SetPosition(positions[i]);
            spots.emplace_back(spot.GetTransform());
        }
        return spots;
    }
    // A hider at the origin that sees within `viewRadius` (0: only what the test shows it).
    template <class F>
    Hide& Hider(std::vector<Ref<Transform>> spots, float viewRadius, F configure) {
        return Npc<Hide>({0, 0, 0}, viewRadius, [&](Hide& h) {
            h.showBehaviourLogs = true;
            h.hidingSpots = spots;
            h.loopSource = *h.template Get<SoundSource>();
            h.defaultLoop = calm;
            h.hidingLoop = shiver;
            h.callingLoop = phone;
            configure(h);
        });
    }
    static std::vector<std::string> Names(const std::vector<Ref<Transform>>& spots) {
        std::vector<std::string> names;
        for (const Ref<Transform>& spot : spots)
            names.push_back(spot->Name());
        return names;
    }
    // Frames until a line with `text` has been written `count` times in all, for at most 10 s.
    void RunUntil(const std::string& text, size_t count) {
        // 500 frames of 0.02 s are the 10 s limit. Reaching it raises no failure, so a caller has
        // to check for the line itself. Lines written before the call count too, which is why
        // callers add one to the present number.
        for (int i = 0; i < 500 && LinesWith(text).size() < count; ++i)
            world.Frame(0.02f);
    }
    std::vector<std::string> LinesWith(const std::string& text) const {
        std::vector<std::string> found;
        for (const std::string& line : log.Lines())
            if (line.find(text) != std::string::npos) found.push_back(line);
        return found;
    }
};

// The spot nearest the threat is excluded and put last, and the choice is made among the rest. In
// the second case Spot0 lies about 1.4 m from the threat and Spot1 about 14 m, so only Spot1 is
// left. A single spot is kept even beside the threat, since otherwise there would be none.
TEST_F(HideTest, TheSpotNearestTheThreatIsNeverChosenAndMovesToTheEnd) {
    struct Case {
        const char* name;
        std::vector<Vec3> spots;
        Vec3 threat;
        // Several names are allowed because the choice among the spots that are left isn't fixed.
        std::vector<std::string> chosenAmong;
        std::vector<std::string> orderAfter;
    };
    const Case cases[] = {
        {"one spot, next to the threat", {{0, 0, 5}}, {0, 1, 6}, {"Spot0"}, {"Spot0"}},
        {"two spots: the farther", {{0, 0, 5}, {0, 0, -8}}, {0, 1, 6}, {"Spot1"}, {"Spot1", "Spot0"}},
        {"three at equal distance: the first is excluded",
         {{5, 0, 0}, {-5, 0, 0}, {0, 0, 5}},
         {0, 1, 0},
         {"Spot1", "Spot2"},
         {"Spot1", "Spot2", "Spot0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Ref<Transform>> spots = Spots(c.spots);
        Hide& hide = Hider(spots, 0, [](Hide&) {});
        world.Frame(0.02f);
        player.GetTransform().SetPosition(c.threat);
        log.Clear();
        Sight(hide, player);
        const Lines lines = log.Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], kTag + "Grumlo is now fleeing from Player (Transform).");
        // The navigator is sent to the spot's own transform, so its name tells which spot was
        // chosen.
        const Transform* target = NavigatorOf(hide).navTarget.Get();
        ASSERT_NE(target, nullptr);
        EXPECT_NE(std::find(c.chosenAmong.begin(), c.chosenAmong.end(), target->Name()), c.chosenAmong.end());
        EXPECT_EQ(lines.back(), kTag + "Grumlo navigating to " + target->Name() + " (Transform).");
        // With one spot nothing is excluded, and the log has no such line.
        if (c.spots.size() > 1) {
            EXPECT_EQ(lines[1], kTag + "Excluding Spot0 (Transform) from Grumlo 's hidingSpots list.");
        }
        EXPECT_EQ(Names(hide.hidingSpots), c.orderAfter);
        EXPECT_FLOAT_EQ(NavigatorOf(hide).agent()->Speed(), 10);
        EXPECT_TRUE(AnimatorOf(hide).GetBool("Scared"));

        // Sightings during the run are ignored.
        log.Clear();
        Sight(hide, player);
        EXPECT_TRUE(log.Lines().empty());
        world.DestroyNow(hide.GetObject());
        for (Ref<Transform>& spot : spots)
            world.DestroyNow(spot->GetObject());
    }
}

// Two targets in view at the arrival send the NPC on to another spot, and such an arrival isn't
// counted as a hide. The hide time of 30 s keeps a hide from ending during the test.
TEST_F(HideTest, ArrivingWhileTwoTargetsAreSeenRunsOnAndWithOneItHides) {
    SceneObject& friendOfPlayer = Body("Bystander", {3, 1, -8});
    player.GetTransform().SetPosition({-3, 1, -8});
    Hide& hide = Hider(Spots({{0, 0, 6}, {-6, 0, 6}}), 30, [](Hide& h) { h.hideTimeMinMax = {30, 30}; });
    RunUntil("reached a hiding spot", 1);
    EXPECT_EQ(LinesWith("still has visible targets! Running to new hiding spot...").size(), 1u);
    EXPECT_EQ(hide.hidesBeforeCall, 3);  // not a hide
    world.DestroyNow(friendOfPlayer);
    player.GetTransform().SetPosition({0, 1, -60});  // out of sight too, so nothing starts a new run
    // Each arrival up to here was made with both targets in view, so this number is also the
    // number of reruns expected below.
    const size_t arrivals = LinesWith("reached a hiding spot").size();
    RunUntil("reached a hiding spot", arrivals + 1);
    // One more arrival but no more reruns: the last one turned into a hide.
    EXPECT_TRUE(LinesWith("still has visible targets!").size() == arrivals);
    // The count starts at 3 and goes down by one for this first real hide.
    EXPECT_EQ(hide.hidesBeforeCall, 2);
    EXPECT_FALSE(hide.targetToFleeFrom);
    EXPECT_EQ(hide.loopSource->clip, shiver);
    EXPECT_FLOAT_EQ(NavigatorOf(hide).agent()->Speed(), NavigatorOf(hide).agentDefaultSpeed());
}

TEST_F(HideTest, OneTargetInSightAtTheArrivalStillHidesAndASightingWhileHidingStartsANewRun) {
    player.GetTransform().SetPosition({0, 1, -8});
    Hide& hide = Hider(Spots({{0, 0, 6}, {-6, 0, 6}}), 30, [](Hide& h) { h.hideTimeMinMax = {30, 30}; });
    RunUntil("reached a hiding spot", 1);
    EXPECT_TRUE(LinesWith("still has visible targets!").empty());  // one target: every arrival hides
    // The player stays in sight, so a sighting while hiding sends it off again at once (to the spot it
    // stands on: the other is the one nearest the player), and each arrival is a hide.
    Run(0.5f);
    const size_t arrivals = LinesWith("reached a hiding spot").size();
    EXPECT_GT(arrivals, 1u);
    // Each arrival takes one off the count, so two arrivals leave 3 - 2 = 1. It may go below zero.
    EXPECT_EQ(hide.hidesBeforeCall, 3 - int(arrivals));
    // A new run may already have been started after the last arrival, so there can be more starts
    // than arrivals.
    EXPECT_GE(LinesWith("navigating to").size(), arrivals);
    EXPECT_TRUE(LinesWith("stopped hiding").empty()) << "each look-around was cut short";
}

// The spot can't be reached, and without a time limit the NPC would run for ever. The two checks,
// at 4.9 s and 5.1 s, put the limit at about 5 s.
TEST_F(HideTest, ARunThatTakesTooLongCountsAsArrived) {
    Hide& hide = Hider(Spots({{0, 0, 300}}), 0, [](Hide&) {});  // far off the floor
    world.Frame(0.02f);
    Sight(hide, player);
    Run(4.9f);
    EXPECT_TRUE(LinesWith("reached a hiding spot").empty());
    Run(0.2f);
    EXPECT_EQ(LinesWith("reached a hiding spot").size(), 1u);
}

// The count goes 3, 2, 1, 0, and the call comes as the third hide brings it to zero. The fourth
// hide must neither call again nor bring back the phone loop.
TEST_F(HideTest, TheThirdHideCallsThePoliceOnceAndHidingEndsOnTime) {
    Hide& hide = Hider(Spots({{0, 0, 3}}), 0, [](Hide& h) {
        // Equal minimum and maximum leave nothing to chance, so the end of the hide can be
        // foretold.
        h.hideTimeMinMax = {1.5f, 1.5f};
        h.hidingTurnWaitTimeMinMax = {1, 1};
    });
    world.Frame(0.02f);
    for (int hideCount = 1; hideCount <= 4; ++hideCount) {
        SCOPED_TRACE(hideCount);
        Sight(hide, player);
        // One second for the run and 1.5 s of hiding make 2.5 s, so each hide is over before the
        // next sighting.
        Run(3);  // arrives within a second; hides 1.5 s
        const Lines lines = log.Lines();
        ASSERT_EQ(lines.back(), kTag + "Grumlo stopped hiding. Returning to normal behaviour.");
        EXPECT_EQ(hide.policeCalled, hideCount >= 3);
        // The log isn't cleared between rounds, so a second call would show as two lines.
        EXPECT_EQ(LinesWith("is making The Call.").size(), hideCount >= 3 ? 1u : 0u);
        EXPECT_FALSE(AnimatorOf(hide).GetBool("Scared"));
        // The call leaves its loop playing through that hide; the next run and hide replace it.
        EXPECT_EQ(hide.loopSource->clip, hideCount == 3 ? phone : calm);
    }
    // Four hides from a count of 3 give -1: the count isn't held at zero.
    EXPECT_EQ(hide.hidesBeforeCall, -1);
    // Each ended hide sends the NPC back to its normal behaviour once.
    EXPECT_EQ(NavigatorOf(hide).starts, 4);
}

// The hide time cuts the look-around short wherever it is. With a time of zero the hide ends at
// the sighting itself, before a first turn.
TEST_F(HideTest, LookingAroundTurnsAndPausesAndStopsWhenTheHideTimeIsOver) {
    struct Case {
        float hideTime;
        float endsAfter;  // seconds of hiding
    };
    for (const Case c : {Case{0, 0}, Case{1.5f, 1.5f}}) {
        SCOPED_TRACE(c.hideTime);
        Hide& hide = Hider(Spots({{0, 0, 0}}), 0, [&](Hide& h) {
            h.hideTimeMinMax = {c.hideTime, c.hideTime};
        });
        world.Frame(0.02f);
        const Quat before = hide.GetTransform().LocalRotation();
        // Takes out the end line of the case before, which the loop below would otherwise find at
        // once.
        log.Clear();
        Sight(hide, player);  // stands at its spot already: hides at once
        const float start = world.GetTime().now;
        EXPECT_EQ(LinesWith("reached a hiding spot").size(), 1u);
        float ended = -1;
        float turned = 0;
        // At most 150 frames, 3 s. If the hide doesn't end by then, the value stays -1 and the
        // check below fails.
        for (int i = 0; i < 150 && ended < 0; ++i) {
            // Looked at before the frame is run, so a hide that ends at once is measured as 0 s
            // and not as one frame.
            if (!LinesWith("stopped hiding").empty()) ended = world.GetTime().now - start;
            turned = std::max(turned, Angle(before, hide.GetTransform().LocalRotation()));
            if (ended < 0) world.Frame(0.02f);
        }
        // The tolerance is one and a half frames of 0.02 s.
        EXPECT_NEAR(ended, c.endsAfter, 0.03f);
        EXPECT_EQ(turned > 0, c.hideTime > 0);  // no time, no turn
        world.DestroyNow(hide.GetObject());
    }
}

TEST_F(HideTest, RerunsFromASpotItAlreadyStandsAtAreBounded) {
    Body("Bystander", {3, 1, -8});
    player.GetTransform().SetPosition({-3, 1, -8});
    Hider(Spots({{0, 0, 0}}), 30, [](Hide&) {});  // two targets in sight, standing on its only spot
    Run(1);  // every run arrives at once and runs on; without a bound this would never return
    const size_t arrivals = LinesWith("reached a hiding spot").size();
    // More than two arrivals show that it does run on; the upper limit shows that the reruns are
    // spread over time.
    EXPECT_GT(arrivals, 2u);
    EXPECT_LT(arrivals, 30u);
}

// Destroying the objects empties the references the NPC holds, though its list was filled when it
// was built. A sighting then has to be turned down before the navigator is stopped or the animator
// set.
TEST_F(HideTest, WithEveryHidingSpotDestroyedASightingStartsNoFlight) {
    std::vector<Ref<Transform>> spots = Spots({{0, 0, 6}, {-6, 0, 6}});
    Hide& hide = Hider(spots, 0, [](Hide&) {});
    world.Frame(0.02f);
    for (Ref<Transform>& spot : spots)
        world.DestroyNow(spot->GetObject());
    log.Clear();
    Sight(hide, player);
    // The second sighting is there to show that the warning isn't repeated.
    Sight(hide, player);
    EXPECT_EQ(log.Lines(), Lines{kTag + "Grumlo has no hiding spots left and no longer hides."});  // once
    EXPECT_FALSE(hide.targetToFleeFrom);
    EXPECT_FALSE(AnimatorOf(hide).GetBool("Scared"));
    EXPECT_EQ(NavigatorOf(hide).stops, 0);
}

// Here the spots vanish during the run and not before it, so there is a flight to undo: the speed,
// the animation, the loop and the normal behaviour have to come back without a hide.
TEST_F(HideTest, AFlightWhoseLastSpotIsDestroyedEndsAtOnceAndTheNpcCalmsDown) {
    // Two targets in sight at the arrival make it run on, and there is nowhere left to run.
    Body("Bystander", {3, 1, -8});
    player.GetTransform().SetPosition({-3, 1, -8});
    std::vector<Ref<Transform>> spots = Spots({{0, 0, 6}, {-6, 0, 6}});
    Hide& hide = Hider(spots, 30, [](Hide&) {});
    RunUntil("navigating to", 1);
    ASSERT_TRUE(hide.targetToFleeFrom);
    for (Ref<Transform>& spot : spots)
        world.DestroyNow(spot->GetObject());
    // The arrival is still reported although the spot it was running to is gone.
    RunUntil("reached a hiding spot", 1);
    Run(1);  // both targets stay in sight: later sightings start nothing
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              Lines{kTag + "Grumlo has no hiding spots left and no longer hides."});
    EXPECT_EQ(LinesWith("navigating to").size(), 1u);
    EXPECT_FALSE(hide.targetToFleeFrom);
    EXPECT_FALSE(AnimatorOf(hide).GetBool("Scared"));
    EXPECT_EQ(NavigatorOf(hide).starts, 1);
    EXPECT_FLOAT_EQ(NavigatorOf(hide).agent()->Speed(), NavigatorOf(hide).agentDefaultSpeed());
    EXPECT_EQ(hide.loopSource->clip, calm);
    EXPECT_EQ(hide.hidesBeforeCall, 3);  // not a hide
}

// The NPC sprays first and chooses a spot only afterwards, so the threat can vanish between the
// two. The flight then has to end on the spot and without a run.
TEST_F(HideTest, AThreatGoneWhileTheNpcSpraysEndsTheFlightWhereItStands) {
    player.GetTransform().SetPosition({0, 1, -2});  // within mace range
    Hide& hide = Hider(Spots({{0, 0, 6}, {-6, 0, 6}}), 30, [](Hide& h) {
        h.mace = h.GetObject().AddComponent<AIMace>();
        // The player stands 2 m away, well within these 5 m, so the flight begins with a spray.
        h.maceDistance = 5;
    });
    RunUntil("is now fleeing from", 1);
    // Makes sure the spray is still going on when the player is destroyed; otherwise the test
    // would check another case.
    ASSERT_TRUE(hide.mace->usingMace());
    world.DestroyNow(player);
    Run(1);
    EXPECT_FALSE(hide.mace->usingMace());
    EXPECT_TRUE(LinesWith("navigating to").empty());
    EXPECT_FALSE(hide.targetToFleeFrom);
    EXPECT_FALSE(AnimatorOf(hide).GetBool("Scared"));
    EXPECT_FLOAT_EQ(NavigatorOf(hide).agent()->Speed(), NavigatorOf(hide).agentDefaultSpeed());
    EXPECT_EQ(NavigatorOf(hide).starts, 1);
    EXPECT_EQ(hide.loopSource->clip, calm);
}

// An empty list is reported as an error while the NPC is being built, before a frame has run, and
// not at the first sighting.
TEST_F(HideTest, WithoutHidingSpotsItSaysSoAndIgnoresSightings) {
    Hide& hide = Hider({}, 0, [](Hide&) {});
    EXPECT_EQ(log.Lines(LogLevel::Error), Lines{kTag + "Grumlo has no hidingSpots defined!"});
    world.Frame(0.02f);
    Sight(hide, player);
    EXPECT_FALSE(hide.targetToFleeFrom);
    // The navigator was not stopped, so the NPC goes on with what it was doing.
    EXPECT_EQ(NavigatorOf(hide).stops, 0);
}

}  // namespace
}  // namespace gw
