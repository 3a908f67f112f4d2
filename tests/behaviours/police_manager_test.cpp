/*
 * Takes the police manager through its whole course, from a call to the game-over screen. A call
 * lists the caller, sets an arrival time on the world's clock and shows the timer, whose text then
 * counts down; cancelling can end it before the arrival. The arrival plays a feedback, runs
 * callbacks, may freeze the player, and after a delay fades in the overlay and releases the
 * cursor. Most tests run a frame of zero length first, which does the manager's first-frame work
 * without moving the clock. The scene objects are shared by the cases of a test, so loops destroy
 * the manager and put back what it changed.
 */
#include "behaviours/police_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/bullet_physics.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace gw {
namespace {

constexpr float kDt = 0.25f;  // exact in binary: the clock lands on whole seconds
// This is the tail of the refusal message; the test puts "Sorry, " and the caller's name in front
// of it.
const std::string kRefusal = ". The Police are currently unavailable and unable to take your call. >:)";

// Opens the manager's state to the tests.
class Police : public PoliceManager {
  public:
    static void Describe(TypeBuilder<Police>& t) { t.Inherit<PoliceManager>(); }
    using PoliceManager::Callers;
    using PoliceManager::currentETA;
    using PoliceManager::disablePlayerMovementOnPoliceCalled;
    using PoliceManager::player;
    using PoliceManager::policeArrivalTime;
    using PoliceManager::policeArrived;
    using PoliceManager::policeArrivedFeedback;
    using PoliceManager::policeCalled;
    using PoliceManager::policeUI;
    using PoliceManager::policeUIFadeInTime;
    using PoliceManager::policeUIShowDelay;
    using PoliceManager::timerObject;
    using PoliceManager::timerText;
};

// A player on a floor, the countdown display, the game-over overlay, an arrival feedback, a siren
// that the arrival callbacks switch on, and two NPCs that call.
struct PoliceManagerTest : ::testing::Test {
    // Members are initialised in this order and destroyed in reverse, so the world has to stay
    // first: the log capture and the scene objects below are built from it.
    World world;
    LogCapture log{world.GetLog()};
    FirstPersonController* controller = nullptr;
    SceneObject& timer = world.CreateObject("Timer");
    TextLabel& label = timer.AddComponent<TextLabel>();
    UIGroup& overlay = world.CreateObject("GameOver").AddComponent<UIGroup>();
    FeedbackPlayer& feedback = world.CreateObject("Sirens").AddComponent<FeedbackPlayer>();
    SceneObject& siren = world.CreateObject("Siren");
    Ref<SceneObject> brisnel = world.CreateObject("Brisnel");
    Ref<SceneObject> grumlo = world.CreateObject("Grumlo");
    Ref<SceneObject> contract = world.CreateObject("Contract");

    PoliceManagerTest() {
        world.AddService(std::make_unique<BulletPhysics>(world));
        SceneObject& floor = world.CreateObject("Floor");
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        // The floor is wide because the freeze test holds the forward key for several seconds and
        // the player must not walk off the edge.
        floor.AddComponent<BoxCollider>().size = {200, 1, 200};
        SceneObject& body = world.CreateObject("Player");
        body.SetTag("Player");
        body.GetTransform().SetPosition({0, 1, 0});
        controller = &body.AddComponent<FirstPersonController>();
        // Starting switched off, the siren can show by being active that the arrival callbacks
        // ran.
        siren.SetActive(false);
    }

    // Made in a batch so that the fields are set before its creation step; `player` is left to the lookup.
    Police& MakePolice(const char* name = "Police") {
        SceneObject& object = world.CreateObject(name);
        World::CreationBatch batch(world);
        Police& police = object.AddComponent<Police>();
        police.timerObject = timer;
        police.timerText = label;
        police.policeUI = overlay;
        police.policeArrivedFeedback = feedback;
        // The callback is bound by operation name with a stored argument, and needs no handler in
        // the test.
        police.OnPoliceArrival.Add(Ref<Object>(siren), "SetActive", {Value(true)});
        return police;
    }
    float Now() const { return world.GetTime().now; }
    // Stops on the first frame at or after `t`, and runs none if the clock is already there. A
    // multiple of 0.25 is hit exactly; a target of 0.1 from 0 would end at 0.25.
    void RunTo(float t) {
        while (Now() < t)
            world.Frame(kDt);
    }
    // Visibility and lock are separate settings, and a player can use the overlay's pointer freely
    // when both have changed.
    bool CursorReleased() {
        return world.GetScreen().CursorVisible() && world.GetScreen().CursorLockState() == CursorLock::None;
    }
};

TEST_F(PoliceManagerTest, ACallCountsDownFromThirtyAndTheFirstFrameAtThirtyShowsZero) {
    Police& police = MakePolice();
    // A step of zero hides the timer and the overlay but leaves the clock at 0, so the arrival
    // time below is a round 30.
    world.Frame(0);
    EXPECT_FALSE(timer.ActiveSelf());
    EXPECT_FALSE(overlay.GetObject().ActiveSelf());
    EXPECT_EQ(overlay.Alpha(), 0);
    EXPECT_EQ(police.player.Get(), controller) << "found in the scene";

    police.CallThePolice(brisnel);
    EXPECT_TRUE(police.policeCalled);
    EXPECT_TRUE(timer.ActiveSelf());
    // The ETA is a point on the world's clock, not a remaining time: 0 + 30 here. The text shows
    // the ETA minus the current time.
    EXPECT_EQ(police.currentETA, 30);
    world.Frame(0);
    EXPECT_EQ(label.Text(), "30.00");
    struct Sample {
        float now;
        const char* shown;
    };
    const Sample samples[] = {{0.25f, "29.75"}, {15, "15.00"}, {29.75f, "0.25"}};
    for (const Sample& s : samples) {
        RunTo(s.now);
        EXPECT_EQ(label.Text(), s.shown) << s.now;
        EXPECT_FALSE(police.policeArrived) << s.now;
    }
    // From 29.75 s this single frame reaches the ETA exactly; the same frame writes the zero and
    // brings the arrival.
    world.Frame(kDt);
    EXPECT_EQ(Now(), 30);
    EXPECT_EQ(label.Text(), "0.00");
    EXPECT_TRUE(police.policeArrived);
}

TEST_F(PoliceManagerTest, ACallMadeBeforeTheFirstFrameKeepsItsTimerShown) {
    Police& police = MakePolice();
    police.CallThePolice(brisnel);  // say, from an NPC whose first frame came first
    // The first frame normally hides the timer. With a call already pending it must leave the
    // timer on, or the countdown would run unseen.
    world.Frame(0.25f);
    EXPECT_TRUE(timer.ActiveSelf());
    EXPECT_EQ(label.Text(), "29.75");
}

TEST_F(PoliceManagerTest, TheCountdownShowsTwoDecimalsRounded) {
    struct Case {
        float arrivalTime;
        float shownAt;
        const char* shown;
    };
    // Rounding is to the nearest hundredth: 29.456 goes up to 29.46 and 0.004 down to 0.00. In the
    // third case 5.07 s less the 5 s that pass leaves 0.07.
    const Case cases[] = {
        {29.456f, 0, "29.46"},   {5, 0, "5.00"},      {5.07f, 5, "0.07"},
        {1234.5f, 0, "1234.50"}, {0.004f, 0, "0.00"},
    };
    Police& police = MakePolice();
    world.Frame(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        police.policeArrivalTime = c.arrivalTime;
        police.CallThePolice(brisnel, true);
        RunTo(Now() + c.shownAt);
        world.Frame(0);
        EXPECT_EQ(label.Text(), c.shown);
        // Every case is cancelled with time still left, so there is no arrival, and the empty
        // caller list lets the next case begin a new call.
        police.CancelPoliceCall(brisnel);
    }
}

TEST_F(PoliceManagerTest, ALaterCallerLeavesTheArrivalAndAnOverwriteMovesIt) {
    struct Case {
        const char* name;
        bool sameCallerOverwrites;
        float arrival;
    };
    // The arrival is counted from the first call. Ten seconds in, a second caller leaves it at 30,
    // while an overwrite counts the full 30 s again from there and gives 10 + 30 = 40.
    const Case cases[] = {{"second caller", false, 30}, {"same caller, overwrite", true, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Police& police = MakePolice();
        world.Frame(0);
        // The clock runs on from case to case, so expected times are offsets from this start: the
        // second case begins at 30 and expects an ETA of 70.
        const float start = Now();
        police.CallThePolice(brisnel);
        RunTo(start + 10);
        if (c.sameCallerOverwrites) {
            police.CallThePolice(brisnel, true);
        } else {
            police.CallThePolice(grumlo);
        }
        EXPECT_EQ(police.currentETA, start + c.arrival);
        // An overwriting call is still added to the list, so the same caller appears twice and
        // would have to cancel twice.
        EXPECT_EQ(police.Callers.size(), 2u);
        RunTo(start + c.arrival - kDt);
        EXPECT_FALSE(police.policeArrived);
        world.Frame(kDt);
        EXPECT_TRUE(police.policeArrived);
        world.DestroyNow(police.GetObject());
    }
}

TEST_F(PoliceManagerTest, CancelsTakeOneListingEachAndAnAbsoluteOneEndsTheCall) {
    enum Op { Call, Cancel, CancelAll };
    struct Step {
        Op op;
        const char* who;
        bool pending;  // policeCalled, and the timer shown
        std::vector<std::string> callers;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // A plain cancel removes one listing of that caller, and the call ends when the list becomes
    // empty. An absolute cancel ends the call whoever asks and leaves the list alone, so a
    // non-empty list does not prove that a call is pending.
    const Case cases[] = {
        {"two callers, one cancels, then the other",
         {{Call, "Brisnel", true, {"Brisnel"}},
          {Call, "Grumlo", true, {"Brisnel", "Grumlo"}},
          {Cancel, "Brisnel", true, {"Grumlo"}},
          {Cancel, "Grumlo", false, {}}}},
        {"an absolute cancel keeps the callers listed",
         {{Call, "Brisnel", true, {"Brisnel"}},
          {Call, "Grumlo", true, {"Brisnel", "Grumlo"}},
          {CancelAll, "Contract", false, {"Brisnel", "Grumlo"}}}},
        {"the same caller listed twice cancels twice",
         {{Call, "Brisnel", true, {"Brisnel"}},
          {Call, "Brisnel", true, {"Brisnel", "Brisnel"}},
          {Cancel, "Brisnel", true, {"Brisnel"}},
          {Cancel, "Brisnel", false, {}}}},
        {"one who never called removes nothing",
         {{Call, "Brisnel", true, {"Brisnel"}}, {Cancel, "Grumlo", true, {"Brisnel"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Police& police = MakePolice();
        world.Frame(0);
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.who);
            // The caller is looked up by name, so the strings in the table must match the names of
            // the fixture's objects.
            Ref<SceneObject> who = world.Find(s.who);
            if (s.op == Call) police.CallThePolice(who);
            if (s.op == Cancel) police.CancelPoliceCall(who);
            if (s.op == CancelAll) police.CancelPoliceCall(who, true);
            EXPECT_EQ(police.policeCalled, s.pending);
            EXPECT_EQ(timer.ActiveSelf(), s.pending);
            // Names are compared in list order, which also checks that the remaining callers keep
            // their places.
            std::vector<std::string> listed;
            for (const Ref<SceneObject>& caller : police.Callers)
                listed.push_back(caller->Name());
            EXPECT_EQ(listed, s.callers);
        }
        world.DestroyNow(police.GetObject());
    }
}

TEST_F(PoliceManagerTest, ACancelledCountdownIsDroppedAndTheNextCallStartsAFreshOne) {
    Police& police = MakePolice();
    world.Frame(0);
    police.CallThePolice(brisnel);
    police.CallThePolice(grumlo);
    RunTo(5);
    police.CancelPoliceCall(brisnel);
    world.Frame(kDt);
    EXPECT_EQ(label.Text(), "24.75") << "the countdown goes on";
    police.CancelPoliceCall(grumlo);
    EXPECT_FALSE(timer.ActiveSelf());
    // This runs well past the old ETA of 30, so a countdown that was merely hidden would have
    // arrived by now. The label keeps its last text from 5.25 s.
    RunTo(40);
    EXPECT_FALSE(police.policeArrived);
    EXPECT_EQ(label.Text(), "24.75");
    EXPECT_EQ(police.currentETA, 30) << "left as it was";

    police.CallThePolice(grumlo);
    // The new ETA comes from the time of this call, 40 + 30, and not from the stale value of 30.
    EXPECT_EQ(police.currentETA, 70);
    EXPECT_TRUE(timer.ActiveSelf());
    world.Frame(kDt);
    EXPECT_EQ(label.Text(), "29.75");
}

TEST_F(PoliceManagerTest, TheArrivalFreezesThePlayerOnlyWhenAsked) {
    struct Case {
        bool freeze;
        float walkedAtLeast;
        float walkedAtMost;
    };
    // The distances cover the 1.5 s after the arrival. The frozen player gets 0.05 of slack for
    // settling, while the free one must have walked at least 4.
    const Case cases[] = {{true, 0, 0.05f}, {false, 4, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freeze);
        Police& police = MakePolice();
        police.policeArrivalTime = 2;
        police.disablePlayerMovementOnPoliceCalled = c.freeze;
        world.Frame(0);
        const float start = Now();
        // The feedback is shared by both cases and its count goes on rising, so the test looks for
        // an increase of one.
        const int played = feedback.PlayCount();
        // Forward is held from before the call, so the player is already moving when the arrival
        // either stops it or lets it go on.
        world.GetInput().SetMove({0, 1});
        police.CallThePolice(brisnel);
        RunTo(start + 2);
        ASSERT_TRUE(police.policeArrived);
        EXPECT_EQ(label.Text(), "0.00");
        EXPECT_EQ(feedback.PlayCount(), played + 1);
        EXPECT_EQ(feedback.LastPlayTime(), start + 2);
        EXPECT_TRUE(siren.ActiveSelf()) << "the arrival callbacks ran";
        EXPECT_EQ(controller->Enabled(), !c.freeze);
        EXPECT_EQ(controller->Body()->IsSleeping(), c.freeze);

        const Vec3 arrivedAt = controller->GetTransform().Position();
        RunTo(start + 3.5f);  // the overlay is fading in
        EXPECT_TRUE(overlay.GetObject().ActiveSelf());
        const float walked = Distance(controller->GetTransform().Position(), arrivedAt);
        EXPECT_GE(walked, c.walkedAtLeast);
        EXPECT_LE(walked, c.walkedAtMost);
        EXPECT_TRUE(log.Lines().empty());

        world.GetInput().SetMove({0, 0});
        // The manager goes first, and then the player and the siren are put back, since the second
        // case needs a controller that can walk and a siren that is off.
        world.DestroyNow(police.GetObject());
        controller->SetEnabled(true);
        controller->Body()->WakeUp();
        siren.SetActive(false);
    }
}

TEST_F(PoliceManagerTest, TheOverlayFadesInAfterItsDelayAndThenTheCursorIsReleased) {
    struct Expect {
        float after;  // seconds after the arrival
        bool shown;
        float alpha;
        bool released;
    };
    struct Case {
        float showDelay;
        float fadeInTime;
        std::vector<Expect> expects;
    };
    // With a 1 s fade a frame adds 0.25 to the progress, after writing the value reached so far:
    // 0, 0.25, 0.5, 0.75. The frame in which progress reaches 1 releases the cursor without
    // writing alpha, which therefore stays at 0.75. With a 0.5 s fade the steps are 0.5 and alpha
    // ends at 0.5. A fade time of zero or less gives full alpha and the cursor in the frame that
    // shows the overlay.
    const Case cases[] = {
        {1,
         1,
         {{0, false, 0, false},
          {0.75f, false, 0, false},
          {1, true, 0, false},
          {1.25f, true, 0.25f, false},
          {1.5f, true, 0.5f, false},
          {1.75f, true, 0.75f, false},
          {2, true, 0.75f, true}}},
        {0.5f,
         0.5f,
         {{0.25f, false, 0, false},
          {0.5f, true, 0, false},
          {0.75f, true, 0.5f, false},
          {1, true, 0.5f, true}}},
        {1, 0, {{0.75f, false, 0, false}, {1, true, 1, true}}},
        {1, -2, {{0.75f, false, 0, false}, {1, true, 1, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.showDelay << ", " << c.fadeInTime);
        Police& police = MakePolice();
        police.policeUIShowDelay = c.showDelay;
        police.policeUIFadeInTime = c.fadeInTime;
        // The overlay still has the alpha of the case before; the manager's first frame sets it
        // back to 0.
        world.Frame(0);
        ASSERT_FALSE(CursorReleased()) << "the controller holds the cursor";
        police.CallThePolice(brisnel);
        // Calling the arrival directly skips the countdown, so the times in the table count from
        // this moment.
        police.ThePoliceAppear();
        const float arrival = Now();
        for (const Expect& e : c.expects) {
            RunTo(arrival + e.after);
            SCOPED_TRACE(e.after);
            EXPECT_EQ(overlay.GetObject().ActiveSelf(), e.shown);
            EXPECT_EQ(overlay.Alpha(), e.alpha);
            EXPECT_EQ(CursorReleased(), e.released);
        }
        world.DestroyNow(police.GetObject());
        // The manager switched the shared overlay on, and the next case expects it hidden.
        overlay.GetObject().SetActive(false);
        controller->SetEnabled(true);  // takes the cursor again
    }
}

TEST_F(PoliceManagerTest, WhilePausedTheOverlayHoldsStill) {
    Police& police = MakePolice();
    police.policeUIFadeInTime = 1;
    world.Frame(0);
    // No call was made before this: the arrival does not depend on one being pending.
    police.ThePoliceAppear();
    struct Pause {
        float at;
        bool shown;
        float alpha;
    };
    // In the delay, then in the fade. The frame that pauses still writes the progress reached by the
    // frame before it (0.75 after the frame at 1.5 s), as every frame does.
    const Pause pauses[] = {{0.5f, false, 0}, {1.5f, true, 0.75f}};
    for (const Pause& p : pauses) {
        RunTo(p.at);
        world.SetTimeScale(0);
        // Twenty frames of 0.25 s are 5 s, longer than the delay and the fade together, so a step
        // that ignored the time scale would finish within the pause.
        for (int i = 0; i < 20; ++i)
            world.Frame(kDt);
        EXPECT_EQ(overlay.GetObject().ActiveSelf(), p.shown) << p.at;
        EXPECT_EQ(overlay.Alpha(), p.alpha) << p.at;
        EXPECT_FALSE(CursorReleased()) << p.at;
        world.SetTimeScale(1);
    }
    // The world's clock stood still during both pauses, so the release still comes at 2 s, after 1
    // s of delay and 1 s of fade.
    RunTo(2);
    EXPECT_TRUE(CursorReleased());
}

TEST_F(PoliceManagerTest, ASwitchedOffManagerTurnsCallsAway) {
    enum class Off { Object, Component };
    // Deactivating the object and disabling the component are different switches, and either one
    // has to make the manager refuse.
    for (Off off : {Off::Object, Off::Component}) {
        SCOPED_TRACE(int(off));
        Police& police = MakePolice();
        world.Frame(0);
        if (off == Off::Object) police.GetObject().SetActive(false);
        if (off == Off::Component) police.SetEnabled(false);
        log.Clear();
        police.CallThePolice(brisnel);
        EXPECT_EQ(log.Lines(LogLevel::Information), std::vector<std::string>{"Sorry, Brisnel" + kRefusal});
        // Counting entries of every level makes sure that the refusal is the sole message, with no
        // warning or error beside it.
        EXPECT_EQ(log.Entries().size(), 1u);
        EXPECT_FALSE(police.policeCalled);
        EXPECT_TRUE(police.Callers.empty());
        EXPECT_FALSE(timer.ActiveSelf());
        world.DestroyNow(police.GetObject());
    }
}

TEST_F(PoliceManagerTest, ASecondManagerGoesAtTheEndOfTheFrameAndADestroyedOneNoLongerCounts) {
    Police& first = MakePolice("First");
    EXPECT_EQ(PoliceManager::Instance(world).Get(), &first);
    // The manager made here stays until the end of the frame, so for a while two exist; the
    // instance must go on naming the first.
    MakePolice("Second");
    EXPECT_NE(world.Find("Second")->Get<PoliceManager>(), nullptr) << "still there in this frame";
    EXPECT_EQ(PoliceManager::Instance(world).Get(), &first);
    world.Frame(kDt);
    EXPECT_EQ(world.Find("Second")->Get<PoliceManager>(), nullptr);
    EXPECT_EQ(PoliceManager::Instance(world).Get(), &first);

    world.Destroy(first.GetObject());  // as with its scene
    // The destruction is carried out by this frame. The instance has to be empty afterwards, or
    // the third manager would be taken for a surplus one.
    world.Frame(kDt);
    EXPECT_EQ(PoliceManager::Instance(world).Get(), nullptr);
    Police& third = MakePolice("Third");
    EXPECT_EQ(PoliceManager::Instance(world).Get(), &third);
}

TEST_F(PoliceManagerTest, SceneDataCallsTheOperationsByName) {
    Police& police = MakePolice();
    world.Frame(0);
    // Operations called by name take their arguments as generic values, so the reference is packed
    // the way a scene field would be.
    const Value caller = FieldTraits<Ref<SceneObject>>::ToValue(brisnel);
    // The overwrite argument is left out, so its default has to be filled in for the call to
    // succeed.
    ASSERT_TRUE(CallOperation(police, "CallThePolice", {{caller}}));
    EXPECT_EQ(police.Callers.size(), 1u);
    EXPECT_EQ(police.currentETA, 30);
    // The contract never called, yet its absolute cancel ends the call and leaves the one caller
    // listed.
    ASSERT_TRUE(CallOperation(police, "CancelPoliceCall",
                              {{FieldTraits<Ref<SceneObject>>::ToValue(contract), Value(true)}}));
    EXPECT_FALSE(police.policeCalled);
    EXPECT_EQ(police.Callers.size(), 1u);
    // The arrival also goes through after the cancel, since calling it by name does not check for
    // a pending call.
    ASSERT_TRUE(CallOperation(police, "ThePoliceAppear"));
    EXPECT_TRUE(police.policeArrived);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace gw
