/*
 * Checks that a pause component can hold a navigator still through a wait request of its own,
 * beside the requests that others make. The tests put both on one NPC and run a frame, in which
 * the pause finds the navigator and gets its index in the request list; only then do BrisnelWait
 * and BrisnelGo have an effect. The outcome is read from the request list, the waiting() flag and
 * the current and target states, or, for a wandering NPC, from where it stands.
 */
#include "navigation/ai_pause.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/navigation/detour_navigation.h"
#include "navigation/ai_navigation_wanderer.h"
#include "navigation/floor_world.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace gw {
namespace {

constexpr float kDt = 1.0f / 60.0f;
using AIState = AINavigation::AIState;

// Opens the navigator's protected state to the tests.
class Navigator : public AINavigation {
  public:
    static void Describe(TypeBuilder<Navigator>& t) { t.Inherit<AINavigation>(); }
    using AINavigation::currentState;
    using AINavigation::targetState;
};

class Pause : public AIPause {
  public:
    static void Describe(TypeBuilder<Pause>& t) { t.Inherit<AIPause>(); }
    using AIPause::navigator;
    using AIPause::navigatorWaitIndex;
};

struct AIPauseTest : FloorWorld {
    // The navigator type is a parameter so that the wanderer test gets its own type back and can
    // set its ranges. Both components are added while one creation batch is open, and it closes
    // only on return.
    template <class N = Navigator>
    std::pair<N*, Pause*> Npc() {
        SceneObject& object = world.CreateObject("Brisnel");
        World::CreationBatch batch(world);
        N& navigator = object.AddComponent<N>();
        return {&navigator, &object.AddComponent<Pause>()};
    }
    void Run(float seconds) {
        // Adding a half rounds to the nearest frame count, so 0.25 s is 15 frames even if the
        // quotient comes out as 14.9999.
        for (int i = 0; i < int(seconds / kDt + 0.5f); ++i)
            world.Frame(kDt);
    }
};

TEST_F(AIPauseTest, TheFirstFrameFindsTheNavigatorAndReservesTheNextIndex) {
    auto [navigator, pause] = Npc();
    EXPECT_EQ(pause->navigator.Get(), nullptr) << "looked up before the first frame, not at creation";
    pause->BrisnelWait();  // too early: nothing to pause yet
    EXPECT_FALSE(navigator->waiting());
    world.Frame(kDt);
    EXPECT_EQ(pause->navigator.Get(), navigator);
    // Entry 0 belongs to the navigator's own turning, as the turn test below shows, so the pause
    // gets entry 1 and the list holds two requests, both off.
    EXPECT_EQ(pause->navigatorWaitIndex, 1);
    EXPECT_EQ(navigator->WaitRequests, (std::vector<bool>{false, false}));
}

TEST_F(AIPauseTest, WaitAndGoSetAndWithdrawItsOwnRequest) {
    enum Call { Wait, Go, Turn0 };
    struct Step {
        Call call;
        // The whole list as expected after the call: entry 0 is the turn's request, entry 1 the
        // pause's.
        std::vector<bool> requests;
        bool waiting;
        AIState current;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // The navigator waits while at least one entry is set. In the last case Go clears entry 1
    // only, {true, true} becomes {true, false}, and the NPC stays idle because entry 0 still
    // stands.
    const Case cases[] = {
        {"wait, then go",
         {{Wait, {false, true}, true, AIState::Idle}, {Go, {false, false}, false, AIState::Chasing}}},
        {"waiting twice is waiting once",
         {{Wait, {false, true}, true, AIState::Idle},
          {Wait, {false, true}, true, AIState::Idle},
          {Go, {false, false}, false, AIState::Chasing}}},
        {"go without wait only restores the target state", {{Go, {false, false}, false, AIState::Chasing}}},
        {"go leaves another request standing",
         {{Turn0, {true, false}, true, AIState::Idle},
          {Wait, {true, true}, true, AIState::Idle},
          {Go, {true, false}, true, AIState::Idle}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [navigator, pause] = Npc();
        world.Frame(kDt);
        navigator->SetState(AIState::Chasing);
        navigator->currentState = AIState::Idle;  // so that restoring the target state shows
        for (const Step& s : c.steps) {
            if (s.call == Wait) pause->BrisnelWait();
            if (s.call == Go) pause->BrisnelGo();
            if (s.call == Turn0) navigator->SetWaiting(true, 0);
            EXPECT_EQ(navigator->WaitRequests, s.requests);
            EXPECT_EQ(navigator->waiting(), s.waiting);
            EXPECT_EQ(navigator->currentState, s.current);
            // Waiting changes the current state only. The target state must survive every step,
            // since it is what Go restores.
            EXPECT_EQ(navigator->targetState, AIState::Chasing);
        }
        world.DestroyNow(navigator->GetObject());
    }
}

TEST_F(AIPauseTest, APauseDuringATurnOutlastsTheTurn) {
    auto [navigator, pause] = Npc();
    world.Frame(kDt);
    navigator->SetState(AIState::Chasing);
    // The point lies along +x, so the turn has to end facing right. It holds request 0 while it
    // runs, and the pause adds request 1 on top.
    navigator->RotateTowardsPoint({5, 0, 0});
    pause->BrisnelWait();
    EXPECT_EQ(navigator->WaitRequests, (std::vector<bool>{true, true}));
    Run(2);
    EXPECT_LE(Angle(navigator->GetTransform().Rotation(), LookRotation(Right())), 1.0f) << "the turn ended";
    // The finished turn withdraws its own entry and no other, so the NPC must not start chasing
    // until Go clears the second one.
    EXPECT_EQ(navigator->WaitRequests, (std::vector<bool>{false, true}));
    EXPECT_TRUE(navigator->waiting());
    EXPECT_EQ(navigator->currentState, AIState::Idle);
    pause->BrisnelGo();
    EXPECT_FALSE(navigator->waiting());
    EXPECT_EQ(navigator->currentState, AIState::Chasing);
}

TEST_F(AIPauseTest, APausedWandererStaysAtThePointItWasWalkingTo) {
    auto [wanderer, pause] = Npc<AINavigation_Wanderer>();
    // Equal ends leave no spread in the ranges: the wander radius is 4 and the delay half a second
    // in every draw.
    wanderer->wanderRadiusMinMax = {4, 4};
    wanderer->wanderDelayMinMax = {0.5f, 0.5f};
    world.Frame(kDt);
    const Vec3 first = wanderer->moveTarget()->Position();
    Run(0.25f);  // the destination is set and it is under way
    pause->BrisnelWait();
    // Five seconds are enough both to finish the walk and for the routine to draw another point
    // while the pause holds.
    Run(5);
    const Vec3 stood = wanderer->GetTransform().Position();
    EXPECT_LE(Distance(stood, first), 0.1f) << "it finished the walk it had begun";
    EXPECT_GT(Distance(wanderer->moveTarget()->Position(), first), 0.01f) << "the routine drew a new point";
    Run(1);
    // The comparison is exact on purpose: even a slight drift towards the new point would fail it.
    EXPECT_EQ(wanderer->GetTransform().Position(), stood) << "but the destination was not refreshed";

    pause->BrisnelGo();
    Run(1);
    // The point drawn during the pause is taken up once the request is gone, so the wanderer
    // leaves its place within a second.
    EXPECT_GT(Distance(wanderer->GetTransform().Position(), stood), 0.5f);
}

}  // namespace
}  // namespace gw
