/*
 * Drives an AINavigation component through simulated frames in a floor world and checks its
 * states, wait requests, targets, turns, speeds and rescue from positions off the mesh. A typical
 * test builds an NPC with the fixture's helper, runs one frame so that first-frame setup is done,
 * calls the component and then runs more frames by the second. Results are read from the
 * component, its agent and the captured log. The log keeps growing through a test, so tests that
 * compare exact lines either clear it after setup or count on setup being silent.
 */
#include "navigation/ai_navigation.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/navigation/detour_navigation.h"
#include "navigation/floor_world.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace gw {
namespace {

constexpr float kDt = 1.0f / 60.0f;
using AIState = AINavigation::AIState;

// Opens the navigator's protected state to the tests.
class Probe : public AINavigation {
  public:
    static void Describe(TypeBuilder<Probe>& t) { t.Inherit<AINavigation>(); }
    using AINavigation::clearTargetIfInaccessible;
    using AINavigation::currentState;
    using AINavigation::navTarget;
    using AINavigation::originalPosition;
    using AINavigation::rb;
    using AINavigation::showNavigationLogs;
    using AINavigation::targetState;
};

struct AINavigationTest : FloorWorld {
    // Places the object before adding the component, because the component records its original
    // position at creation and later puts the NPC back at that height. The batch stays open until
    // the return, so the animator and the log switch are in place before creation completes.
    Probe& Npc(Vec3 at, bool withAnimator = true) {
        SceneObject& object = world.CreateObject("Grumlo");
        object.GetTransform().SetPosition(at);
        World::CreationBatch batch(world);
        if (withAnimator) object.AddComponent<Animator>().floatParameters = {"HorizontalSpeed"};
        Probe& npc = object.AddComponent<Probe>();
        npc.showNavigationLogs = true;
        return npc;
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame, so float error in the division can't drop
        // one: 0.25 s gives 15 frames and 1.9 s gives 114.
        for (int i = 0; i < int(seconds / kDt + 0.5f); ++i)
            world.Frame(kDt);
    }
};

// Splits setup in two: companions, mover and wait list exist as soon as the batch closes, while
// the target and the default speed are settled in the first frame.
TEST_F(AINavigationTest, CreationFindsItsCompanionsMakesTheMoverAndReservesIndexZero) {
    SceneObject& parent = world.CreateObject("Room");
    SceneObject& elsewhere = world.CreateObject("Elsewhere");
    SceneObject& object = world.CreateObject("Grumlo", &parent.GetTransform());
    object.GetTransform().SetPosition({1, 0, 2});
    Probe* npc = nullptr;
    {
        World::CreationBatch batch(world);
        npc = &object.AddComponent<Probe>();
        npc->navTarget = elsewhere.GetTransform();  // scene data, replaced before the first frame
    }
    ASSERT_NE(npc->agent(), nullptr);
    EXPECT_NE(npc->rb.Get(), nullptr);
    EXPECT_EQ(npc->animator(), nullptr);
    EXPECT_EQ(npc->originalPosition, Vec3(1, 0, 2));
    ASSERT_NE(npc->moveTarget(), nullptr);
    EXPECT_EQ(npc->moveTarget()->Name(), "Grumlo_Mover");
    EXPECT_EQ(npc->moveTarget()->Parent(), &parent.GetTransform());
    EXPECT_EQ(npc->moveTarget()->Position(), Vec3(1, 0, 2));
    // The list starts with one cleared entry for index 0, so the first reserved index is 1 and
    // callers who reserve one don't share a slot with index 0.
    EXPECT_EQ(npc->WaitRequests, std::vector<bool>{false});
    EXPECT_EQ(npc->ReserveWaitRequestIndex(), 1);
    EXPECT_EQ(npc->ReserveWaitRequestIndex(), 2);

    // Changed after creation but before the first frame, and still taken as the default. Code that
    // adjusts the agent this early therefore also sets the speed that a later restore returns to.
    npc->agent()->SetSpeed(2.5f);
    world.Frame(kDt);
    EXPECT_EQ(npc->navTarget.Get(), &object.GetTransform());
    EXPECT_EQ(npc->agentDefaultSpeed(), 2.5f);
}

TEST_F(AINavigationTest, WaitRequestsAndStatesFollowTheirTable) {
    // One call and the state expected right after it, with no frame in between. The index field
    // serves both kinds of call, so states are stored as integers and cast back when the step
    // runs.
    struct Step {
        enum { Wait, State } kind;
        bool flag;  // isWaiting, or setTargetState
        int index;  // request index, or the state
        AIState current, target;
        bool waiting;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        size_t requests;
    };
    const int chasing = int(AIState::Chasing), idle = int(AIState::Idle);
    // In the first case both states become Chasing, then requests 0 and 1 force the current state
    // to Idle while the target state stays. Clearing 0 changes nothing because 1 is still set;
    // clearing 1 brings Chasing back. In the fourth case a state set during a wait without the
    // target flag leaves no trace.
    const Case cases[] = {
        {"two requests, cleared one by one",
         {{Step::State, true, chasing, AIState::Chasing, AIState::Chasing, false},
          {Step::Wait, true, 0, AIState::Idle, AIState::Chasing, true},
          {Step::Wait, true, 1, AIState::Idle, AIState::Chasing, true},
          {Step::Wait, false, 0, AIState::Idle, AIState::Chasing, true},
          {Step::Wait, false, 1, AIState::Chasing, AIState::Chasing, false}},
         2},
        {"an index past the end grows the list",
         {{Step::Wait, true, 5, AIState::Idle, AIState::Idle, true}},
         6},
        {"a state set while waiting takes over when the last request clears",
         {{Step::Wait, true, 0, AIState::Idle, AIState::Idle, true},
          {Step::State, true, chasing, AIState::Idle, AIState::Chasing, true},
          {Step::Wait, false, 0, AIState::Chasing, AIState::Chasing, false}},
         1},
        {"without the target state only the current one changes",
         {{Step::State, false, chasing, AIState::Chasing, AIState::Idle, false},
          {Step::State, true, idle, AIState::Idle, AIState::Idle, false},
          {Step::Wait, true, 0, AIState::Idle, AIState::Idle, true},
          {Step::State, false, chasing, AIState::Idle, AIState::Idle, true}},
         1},
        {"a negative index changes nothing",
         {{Step::Wait, true, -1, AIState::Idle, AIState::Idle, false}},
         1},
    };
    // Every case gets a new NPC and destroys it at the end, so the size of the request list starts
    // from 1 each time. For example, index 5 must then grow it to 6 entries.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe& npc = Npc({0, 0, 0});
        world.Frame(kDt);
        for (const Step& s : c.steps) {
            if (s.kind == Step::Wait) {
                npc.SetWaiting(s.flag, s.index);
            } else {
                npc.SetState(AIState(s.index), s.flag);
            }
            EXPECT_EQ(npc.currentState, s.current);
            EXPECT_EQ(npc.targetState, s.target);
            EXPECT_EQ(npc.waiting(), s.waiting);
        }
        EXPECT_EQ(npc.WaitRequests.size(), c.requests);
        world.DestroyNow(npc.GetObject());
    }
    // The log is not cleared between cases, so this also proves that the other cases raise no
    // warning.
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              std::vector<std::string>{"AI Navigation - Grumlo ignored the wait request index -1."});
}

// The return copies the target state into the current one without looking at the wait requests, so
// the NPC can be Chasing and waiting at once. SetState behaves differently: during a wait it
// changes the target state alone.
TEST_F(AINavigationTest, ReturnToTargetStateIgnoresWaiting) {
    Probe& npc = Npc({0, 0, 0});
    world.Frame(kDt);
    npc.SetWaiting(true);
    npc.SetState(AIState::Chasing);
    log.Clear();
    npc.ReturnToTargetState();
    EXPECT_EQ(npc.currentState, AIState::Chasing);
    EXPECT_TRUE(npc.waiting());
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{"AI Navigation - Grumlo AIState returned to target state Chasing"});
}

TEST_F(AINavigationTest, ChasingWalksToTheTargetAndAnEmptyTargetStopsAtOnce) {
    Probe& npc = Npc({-5, 0, 0});
    SceneObject& goal = world.CreateObject("Goal");
    goal.GetTransform().SetPosition({5, 0, 0});
    world.Frame(kDt);
    npc.SetState(AIState::Chasing);
    Run(1);
    EXPECT_LT(Distance(npc.GetTransform().Position(), Vec3(-5, 0, 0)), 0.01f)
        << "its own position is its target";

    log.Clear();
    npc.SetTarget(goal.GetTransform());
    Run(1);
    const float moved = npc.GetTransform().Position().x;
    // One second is too short to cover the 10 m to the goal, so the NPC is still walking when its
    // speed is read from the animator.
    EXPECT_GT(moved, -4.5f);
    EXPECT_GT(npc.animator()->GetFloat("HorizontalSpeed"), 1.0f);

    npc.SetTarget(nullptr);
    // The destination is compared before another frame runs, since clearing the target must stop
    // the agent within the call. The change to Idle may come in a later frame, hence the short run
    // before the state checks. The target state stays Chasing.
    EXPECT_EQ(npc.agent()->Destination(), npc.GetTransform().Position());
    Run(0.25f);
    EXPECT_EQ(npc.currentState, AIState::Idle);
    EXPECT_EQ(npc.targetState, AIState::Chasing);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "AI Navigation - Grumlo navTarget set to Goal (Transform)",
                               "AI Navigation - Grumlo navTarget cleared",
                               "AI Navigation - Grumlo AI Current State set to Idle",
                           }));
    Run(1);
    // It brakes from 3.5 m/s at 8 m/s²: at most 0.77 m on.
    EXPECT_LT(npc.GetTransform().Position().x, moved + 0.8f);
    EXPECT_NEAR(npc.animator()->GetFloat("HorizontalSpeed"), 0, 1e-3f);
}

// The target at z = 40 lies beyond the floor. With the switch on, the target is cleared and the
// NPC falls back to Idle; with it off, the NPC keeps both the target and the Chasing state.
TEST_F(AINavigationTest, AnInaccessibleTargetIsDroppedOnlyWhenAsked) {
    for (bool clear : {false, true}) {
        SCOPED_TRACE(clear);
        Probe& npc = Npc({0, 0, 0});
        npc.clearTargetIfInaccessible = clear;
        SceneObject& far = world.CreateObject("Far");
        far.GetTransform().SetPosition({0, 0, 40});
        world.Frame(kDt);
        npc.SetTarget(far.GetTransform());
        npc.SetState(AIState::Chasing);
        Run(0.5f);
        EXPECT_EQ(npc.navTarget.Get() == nullptr, clear);
        EXPECT_EQ(npc.currentState, clear ? AIState::Idle : AIState::Chasing);
        world.DestroyNow(npc.GetObject());
    }
}

// An override leaves the default alone unless the second argument is true. Here 8 replaces the
// current speed while 3 stays the default, so the delayed restore, checked at 0.4 s and 0.6 s
// around its 0.5 s delay, returns to 3. After the override with true, a restore gives 5.
TEST_F(AINavigationTest, SpeedOverridesAndARestoreCalledByName) {
    Probe& npc = Npc({0, 0, 0});
    npc.agent()->SetSpeed(3);
    world.Frame(kDt);
    npc.SetAgentSpeed(8);
    EXPECT_EQ(npc.agent()->Speed(), 8);
    EXPECT_EQ(npc.agentDefaultSpeed(), 3);
    npc.Invoke("RestoreAgentSpeed", 0.5f);
    Run(0.4f);
    EXPECT_EQ(npc.agent()->Speed(), 8);
    Run(0.2f);
    EXPECT_EQ(npc.agent()->Speed(), 3);
    npc.SetAgentSpeed(5, true);
    npc.RestoreAgentSpeed();
    EXPECT_EQ(npc.agent()->Speed(), 5);
}

TEST_F(AINavigationTest, ATurnWaitsUntilItFacesThePoint) {
    Probe& npc = Npc({0, 0, 0});
    world.Frame(kDt);
    npc.agent()->SetAngularSpeed(120);
    log.Clear();
    // The point is 3 above the floor, yet the final rotation must match a level look to the right,
    // so height plays no part in the turn. The agent's own angular speed is held at 0 until the
    // turn ends and then put back to 120.
    npc.RotateTowardsPoint({5, 3, 0});
    EXPECT_TRUE(npc.waiting());
    EXPECT_EQ(npc.agent()->AngularSpeed(), 0);
    Run(2);
    EXPECT_FALSE(npc.waiting());
    EXPECT_EQ(npc.agent()->AngularSpeed(), 120);
    EXPECT_LE(Angle(npc.GetTransform().Rotation(), LookRotation(Right())), 1.0f);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"AI Navigation - Grumlo is rotating. Please stand by."});

    // Already facing it, or straight above: the whole turn ends inside the call.
    for (Vec3 point : {Vec3(9, 0, 0.05f), Vec3(0, 4, 0)}) {
        npc.RotateTowardsPoint(point);
        EXPECT_FALSE(npc.waiting());
        EXPECT_EQ(npc.agent()->AngularSpeed(), 120);
    }
    EXPECT_LE(Angle(npc.GetTransform().Rotation(), LookRotation(Right())), 1.0f);
}

// The second turn starts while the first is unfinished and uses its own request, index 1. When it
// ends, it clears that entry alone. The first turn's entry at index 0 stays set, so the NPC keeps
// waiting, and the angular speed stays 0 instead of going back to 120.
TEST_F(AINavigationTest, AReplacedTurnRestoresNothing) {
    Probe& npc = Npc({0, 0, 0});
    world.Frame(kDt);
    npc.agent()->SetAngularSpeed(120);
    const int second = npc.ReserveWaitRequestIndex();
    npc.RotateTowardsPoint({0, 0, -5});
    world.Frame(kDt);
    npc.RotateTowardsPoint({5, 0, 0}, true, second);
    Run(2);
    EXPECT_EQ(npc.agent()->AngularSpeed(), 0);
    EXPECT_EQ(npc.WaitRequests, (std::vector<bool>{true, false}));
    EXPECT_TRUE(npc.waiting());
}

TEST_F(AINavigationTest, ATimedWaitRunsOnScaledTime) {
    Probe& npc = Npc({0, 0, 0});
    world.Frame(kDt);
    log.Clear();
    npc.TimedWait(2);
    EXPECT_TRUE(npc.waiting());
    Run(1.9f);
    EXPECT_TRUE(npc.waiting());
    Run(0.2f);
    EXPECT_FALSE(npc.waiting());

    npc.TimedWait(0.5f);
    // With the time scale at 0, three seconds of frames add nothing to the wait, so a wait of half
    // a second is still pending.
    world.SetTimeScale(0);
    Run(3);
    EXPECT_TRUE(npc.waiting());
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "AI Navigation - Grumlo is waiting for 2 seconds. Please stand by.",
                               "AI Navigation - Grumlo is waiting for 0.5 seconds. Please stand by.",
                           }));
}

// The log is not cleared after setup, so the exact match also shows that creating an idle NPC and
// running its first frame log nothing.
TEST_F(AINavigationTest, MessagesNeedTheSwitchAndSpecialBehaviourOnlyLogs) {
    Probe& npc = Npc({0, 0, 0});
    world.Frame(kDt);
    npc.StopSpecialBehaviour();
    npc.StartSpecialBehaviour();
    npc.showNavigationLogs = false;
    npc.StopSpecialBehaviour();
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "AI Navigation - Grumlo special behaviour stopped.",
                               "AI Navigation - Grumlo special behaviour started.",
                           }));
}

TEST_F(AINavigationTest, AnNpcFarOffTheMeshIsHandedToPhysicsAndPathfindingEnds) {
    Probe& npc = Npc({40, 2, 40});
    npc.rb->isKinematic = true;
    npc.GetTransform().SetPosition({40, 5, 40});
    world.Frame(kDt);
    // Height and body are checked after a single frame, because a body that is no longer kinematic
    // can be moved by physics during the longer run.
    EXPECT_EQ(npc.GetTransform().Position().y, 2) << "back at its creation height";
    EXPECT_FALSE(npc.agent()->Enabled());
    EXPECT_FALSE(npc.rb->isKinematic);
    // Sixty more frames must not repeat the warnings: the pathfinding message appears once because
    // the routine ends there.
    Run(1);
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              (std::vector<std::string>{
                  "AI Navigation - Grumlo is not on a WalkGrid and will now get rekt.",
                  "AI Navigation - Grumlo's WalkerUnit component is not enabled!. Aborting pathfinding.",
              }));
}

TEST_F(AINavigationTest, AnNpcThrownOffTheMeshIsPutBackAtItsCreationHeight) {
    Probe& npc = Npc({2, 0, 2});
    world.Frame(kDt);
    npc.GetTransform().SetPosition({2, 6, 2});
    Run(0.25f);
    EXPECT_TRUE(npc.agent()->Enabled());
    EXPECT_TRUE(npc.agent()->IsOnNavMesh());
    // The NPC has to come down from height 6 to its creation height 0. The margin of 0.3 allows a
    // landing spot near the old one.
    EXPECT_LT(Distance(npc.GetTransform().Position(), Vec3(2, 0, 2)), 0.3f);
    EXPECT_EQ(log.Lines(LogLevel::Warning), std::vector<std::string>{});
}

// Within the agent's radius of the mesh the agent stands on it; farther out, the rule's own teleport
// reaches only 0.2 beyond a random point within 0.2, so no seed brings back an NPC 0.6 m out.
TEST_F(AINavigationTest, AnNpcPastTheMeshEdgeIsRescuedOnlyWithinTheRulesReach) {
    const std::optional<Vec3> edge = nav.SamplePosition({15, 0, 0}, 10, NavMesh::kAllAreas);
    ASSERT_TRUE(edge);
    struct Case {
        float past;
        bool staysOnTheMesh;
    };
    for (const Case& c : {Case{0.1f, true}, Case{0.3f, true}, Case{0.6f, false}}) {
        SCOPED_TRACE(c.past);
        // Seeding before creation fixes the random draws of each pass, and 60 seeds keep the
        // result from resting on one lucky draw. At 0.6 m the reach of 0.2 plus 0.2 falls short
        // whatever is drawn.
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            world.GetRandom().Seed(seed);
            Probe& npc = Npc(*edge + Vec3(c.past, 0, 0));
            world.Frame(kDt);
            EXPECT_EQ(npc.agent()->Enabled(), c.staysOnTheMesh) << "seed " << seed;
            EXPECT_EQ(npc.agent()->IsOnNavMesh(), c.staysOnTheMesh) << "seed " << seed;
            world.DestroyNow(npc.GetObject());
        }
    }
}

// A point near the floor is moved down onto it, while one with no mesh nearby comes back
// unchanged, so callers can't tell failure from success by the value alone. Random points may lie
// outside the sphere of 3; the bound is twice that radius plus a small margin.
TEST_F(AINavigationTest, NavPositionsComeFromTheMeshOrStayPut) {
    Probe& npc = Npc({0, 0, 0});
    EXPECT_NEAR(npc.NearestNavPosition({2, 1, 3}).y, 0, 0.05f);
    EXPECT_EQ(npc.NearestNavPosition({0, 0, 40}), Vec3(0, 0, 40));
    for (int i = 0; i < 20; ++i) {
        const Vec3 p = npc.RandomNavSphere({1, 0, 1}, 3, i % 2 == 0);
        EXPECT_LE(Distance(p, Vec3(1, 0, 1)), 6.05f);
    }
}

}  // namespace
}  // namespace gw
