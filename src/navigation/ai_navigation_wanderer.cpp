/*
 * Repeats one cycle in the Wander routine: pick a point, move the base class's mover object there,
 * chase it, and pause on arrival. The base navigator does the walking, while this routine only
 * compares distances each frame. Starting and stopping the behaviour starts and stops that
 * routine.
 */
#include "navigation/ai_navigation_wanderer.h"

#include <fmt/format.h>

#include "platform/nav_agent.h"
#include "platform/random.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace gw {

void AINavigation_Wanderer::Describe(TypeBuilder<AINavigation_Wanderer>& t) {
    t.Inherit<AINavigation>();
    t.Group("AI Wanderer");
    t.Field("wanderRadiusMinMax", &AINavigation_Wanderer::wanderRadiusMinMax)
        .Description("How far the AI will wander in one movement, randomized between the X and Y values");
    t.Field("wanderDelayMinMax", &AINavigation_Wanderer::wanderDelayMinMax)
        .Description(
            "The AI will wait after each wander a random time in seconds between the X and Y values");
}

void AINavigation_Wanderer::OnCreate() {
    debugLogTag = "AI Wanderer - ";
    AINavigation::OnCreate();
}

void AINavigation_Wanderer::OnFirstFrame() {
    AINavigation::OnFirstFrame();
    StartSpecialBehaviour();
}

void AINavigation_Wanderer::StartSpecialBehaviour() {
    // Stopping first means that a second start replaces the running routine instead of adding
    // another that moves the same target.
    StopSpecialBehaviour();
    AINavigation::StartSpecialBehaviour();
    currentWander = StartRoutine(Wander());
}

// Only the routine ends; navTarget and the states stay, so the NPC may still walk to the last
// point.
void AINavigation_Wanderer::StopSpecialBehaviour() {
    AINavigation::StopSpecialBehaviour();
    StopRoutine(currentWander);
}

Routine AINavigation_Wanderer::Wander() {
    for (;;) {
        ShowDebugLog({Name(), " is searching for a wander position..."});
        const float radius = GetWorld().GetRandom().Range(wanderRadiusMinMax.x, wanderRadiusMinMax.y);
        // The drawn radius is an upper bound for the random offset, not the length of the step:
        // with 10 the offset may be 3 units long.
        const Vec3 point = RandomNavSphere(GetTransform().Position(), radius, true, 1);
        if (Transform* mover = moveTarget()) mover->SetPosition(point);
        SetTarget(moveTarget_);
        SetState(AIState::Chasing, true);
        if (showNavigationLogs) {  // formatted only when it is written: every wanderer comes here often
            ShowDebugLog(Name() + fmt::format(" found a wander position at ({:.2f}, {:.2f}, {:.2f})", point.x,
                                              point.y, point.z));
        }

        // No time limit: a point the agent cannot reach keeps the routine here.
        for (;;) {
            const Transform* mover = moveTarget();
            const NavAgent* a = agent();
            const float reached = (a != nullptr ? a->StoppingDistance() : 0.0f) + wanderPosReachedDistance;
            // A destroyed mover counts as reached, so the cycle goes on to its pause instead of
            // waiting here for good.
            if (mover == nullptr || Distance(GetTransform().Position(), mover->Position()) <= reached) break;
            co_await Wait::NextFrame();
        }
        ShowDebugLog({Name(), " reached wander position."});

        co_await Wait::Seconds(GetWorld().GetRandom().Range(wanderDelayMinMax.x, wanderDelayMinMax.y));
    }
}

}  // namespace gw
