/*
 * Starts or refreshes a flight on a nearby sighting, while one endless routine, begun on the first
 * frame, moves the navigator's marker and decides when the flight is over. The two sides meet only
 * in shared fields: fleeing, forgetting, the threat reference and its last position. OnFrame adds
 * up the time spent fleeing and the same routine compares it with the limit for the call. Each
 * pass of the routine gathers check points by raycast, picks one and hands it to the marker the
 * agent follows.
 */
#include "behaviours/ai_behaviour_flee.h"

#include <cmath>
#include <limits>

#include "platform/debug_draw.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace gw {

namespace {
// One pass of the loop lasts 1 / 4 = 0.25 s, so the lines of a pass stay visible until about the
// time the next pass draws its own.
constexpr float kDebugSeconds = 0.25f;
// A missed check lands wallCheckDistance away give or take rounding; that still counts as far enough.
constexpr float kFarEnoughTolerance = 1e-5f;
}  // namespace

void AIBehaviour_Flee::Describe(TypeBuilder<AIBehaviour_Flee>& t) {
    t.Inherit<AIBehaviour>();
    t.Field("fleeingSpeed", &AIBehaviour_Flee::fleeingSpeed);
    t.Field("fleeingSafeDistance", &AIBehaviour_Flee::fleeingSafeDistance);
    t.Field("fleeingSafeTime", &AIBehaviour_Flee::fleeingSafeTime);
    t.Field("wallCheckDistance", &AIBehaviour_Flee::wallCheckDistance);
    // The fan takes maxWallCheckAngle / wallCheckAngle steps: the smallest step keeps it bounded.
    t.Field("wallCheckAngle", &AIBehaviour_Flee::wallCheckAngle).Range(0.01f, 180);
    // At 180 degrees both sides of the fan meet behind the NPC, so a wider one would only repeat
    // directions.
    t.Field("maxWallCheckAngle", &AIBehaviour_Flee::maxWallCheckAngle).Range(0, 180);
    t.Field("wallLayerMask", &AIBehaviour_Flee::wallLayerMask);
    t.Field("raycastOffset", &AIBehaviour_Flee::raycastOffset);
    t.Field("maceDistance", &AIBehaviour_Flee::maceDistance);
    t.Field("fleeTimeBeforeCall", &AIBehaviour_Flee::fleeTimeBeforeCall);
    t.Field("targetSpottedSound", &AIBehaviour_Flee::targetSpottedSound);
    t.Field("fleeingLoop", &AIBehaviour_Flee::fleeingLoop);
    t.Field("callingLoop", &AIBehaviour_Flee::callingLoop);
}

void AIBehaviour_Flee::OnCreate() {
    AIBehaviour::OnCreate();
    mace = Get<AIMace>();
    physics_ = GetWorld().GetService<Physics>();
}

void AIBehaviour_Flee::OnFirstFrame() {
    // The loop has no exit of its own and idles while nothing is fled from, so a later flight
    // needs only the fleeing flag and no new routine.
    RunRoutine(currentFleeLoop, FleeLoop());
}

void AIBehaviour_Flee::OnFrame() {
    // Nothing here resets the sum between flights: with the default limit of 60, flights of 25, 20
    // and 15 seconds together reach it.
    if (fleeing) currentPoliceTimer += GetWorld().GetTime().delta;
}

// The speed change, sound, animation and spray belong to the start of a flight and run only while
// no threat is held. A sighting during a flight just switches to the closest target and cancels
// any countdown to forgetting.
void AIBehaviour_Flee::OnTargetsAcquired() {
    LineOfSight* sight = los.Get();
    AINavigation* nav = navigator.Get();
    if (sight == nullptr || nav == nullptr) return;
    Transform* closest = sight->ClosestTarget();
    if (closest == nullptr || DistanceTo(*closest) > fleeingSafeDistance) return;
    if (!targetToFleeFrom) {
        nav->StopSpecialBehaviour();
        nav->SetAgentSpeed(fleeingSpeed, false);
        PlaySoundEffect(targetSpottedSound);
        SetAudioLoop(fleeingLoop);
        if (Animator* anim = animator.Get()) anim->SetBool("Scared", true);
        if (mace) {
            // Held before the spray starts, because its first step runs inside RunRoutine: a
            // sighting raised from there finds a threat and does not repeat the opening effects.
            targetToFleeFrom = *closest;
            if (DistanceTo(*closest) <= maceDistance) RunRoutine(currentUseMace, UseMace());
            // The spray's first step may have run game code that destroyed the threat.
            closest = sight->ClosestTarget();
            if (closest == nullptr) return;
        }
    }
    targetToFleeFrom = *closest;
    lastThreatPosition_ = closest->Position();
    ShowDebugLog({Name(), " is now fleeing from ", closest->Name(), " (Transform)."});
    fleeing = true;
    reaction = Reaction::Fleeing;
    forgetting = false;
    // No deadline while the threat is in sight; FleeLoop sets a real one when it first sees
    // nothing.
    currentFleeingTimer = std::numeric_limits<float>::infinity();
    // The agent follows the marker that FleeLoop repositions, not the threat. This has to come
    // after the spray's first step, which clears the navigator's target.
    nav->SetTarget(nav->moveTarget());
    const AIMace* spray = mace.Get();
    // During a spray the NPC must stay idle; UseMace switches to Chasing itself when the spray
    // ends.
    if (spray == nullptr || !spray->usingMace()) nav->SetState(AINavigation::AIState::Chasing, true);
}

Routine AIBehaviour_Flee::FleeLoop() {
    for (;;) {
        // `fleeing` rather than the threat's reference: a threat destroyed mid-flight is fled from
        // where it was last seen until the flight is forgotten.
        if (fleeing) {
            const float now = GetWorld().GetTime().now;
            const LineOfSight* sight = los.Get();
            // The deadline is set once per loss of sight. Without the forgetting test each pass
            // would push it back and the flight would never end: lost at 20 with a safe time of
            // 10, it ends on the first pass at or after 30.
            if ((sight == nullptr || sight->VisibleTargetCount() == 0) && !forgetting) {
                forgetting = true;
                currentFleeingTimer = now + fleeingSafeTime;
            }
            if (forgetting && now >= currentFleeingTimer) {
                StopFleeing();
            } else {
                // As long as the threat exists its current position is used, even when it is out
                // of sight.
                if (const Transform* threat = targetToFleeFrom.Get())
                    lastThreatPosition_ = threat->Position();
                const Vec3 point = CalculateFleePoint(lastThreatPosition_);
                if (Transform* marker = navigator ? navigator->moveTarget() : nullptr)
                    marker->SetPosition(point);
            }
        }
        // Checked outside the fleeing branch, so a total reached just before a flight ended still
        // leads to the call.
        if (!policeCalled && currentPoliceTimer >= float(fleeTimeBeforeCall)) MakeTheCall();
        co_await Wait::Seconds(1 / fleeLoopUpdatesPerSecond);
    }
}

// Dropping the threat makes the next sighting count as a new flight, with all its opening effects.
// The police timer keeps its value.
void AIBehaviour_Flee::StopFleeing() {
    targetToFleeFrom = nullptr;
    // The loop of a call is left playing past the end of the flight.
    if (loopSource && !LoopIs(callingLoop)) SetAudioLoop(defaultLoop);
    fleeing = false;
    reaction = Reaction::Calm;
    if (Animator* anim = animator.Get()) anim->SetBool("Scared", false);
    if (AINavigation* nav = navigator.Get()) {
        nav->RestoreAgentSpeed();
        nav->StartSpecialBehaviour();
    }
    ShowDebugLog({Name(), " is no longer fleeing."});
}

// Holds the NPC idle for the length of the spray. If the mace refuses the target, usingMace is
// false at once, nothing is awaited and Chasing is set before RunRoutine returns. The mace is
// looked up again each frame, so losing the component ends the wait too.
Routine AIBehaviour_Flee::UseMace() {
    if (AINavigation* nav = navigator.Get()) nav->SetState(AINavigation::AIState::Idle, true);
    if (AIMace* spray = mace.Get()) spray->UseMace();
    while (mace && mace->usingMace())
        co_await Wait::NextFrame();
    AINavigation* nav = navigator.Get();
    if (nav != nullptr) nav->SetState(AINavigation::AIState::Chasing, true);
}

void AIBehaviour_Flee::MakeTheCall() {
    MakeTheCallOnce(callingLoop);
}

int AIBehaviour_Flee::SideSteps() {
    // Written as a negated comparison so that NaN is caught along with zero and negative steps,
    // before the division.
    if (!(wallCheckAngle > 0)) {
        if (!warnedAngle_) {
            warnedAngle_ = true;
            ShowDebugLog(Name() + " has a wallCheckAngle of " + std::to_string(wallCheckAngle) +
                             "; it makes no side checks.",
                         LogType::Warning);
        }
        return 0;
    }
    // Out to the first multiple of the step that reaches the maximum, however small the step.
    const float steps = std::ceil(maxWallCheckAngle / wallCheckAngle);
    return steps > 0 ? int(steps) : 0;
}

// The order of the checks is the order of preference: straight away from the threat, ahead, the
// sides at growing angles, then behind. The first point far enough from the NPC wins; if walls are
// too close everywhere, the point furthest from the threat is taken. The result keeps the NPC's
// own height.
Vec3 AIBehaviour_Flee::CalculateFleePoint(Vec3 fleeFrom) {
    const Vec3 position = GetTransform().Position();
    const Vec3 origin = position + raycastOffset;
    const Vec3 away = Normalize(Vec3(origin.x - fleeFrom.x, 0, origin.z - fleeFrom.z));
    WallChecks.clear();  // only read within this calculation, so its room is kept
    // Casts are not cut at wallCheckDistance: with the default 10, a wall 25 away gives a point 25
    // away, while a miss gives one 10 away.
    const float unbounded = Physics::kUnbounded;
    WallCheckRaycast(origin, away, unbounded, Color::Green(), true);
    const Vec3 forward = GetTransform().Forward();
    WallCheckRaycast(origin, forward, unbounded, Color::Yellow(), true);
    const Vec3 heading = Normalize(Vec3(forward.x, 0, forward.z));
    const int steps = SideSteps();
    // With the defaults this checks +15, -15, +30, -30 and so on to -90, 12 points that make 15
    // with the three other checks.
    for (int k = 1; k <= steps; ++k) {
        for (const float sign : {1.0f, -1.0f}) {
            const Vec3 turned =
                RotatePointAroundPivot(origin + heading, origin, {0, sign * float(k) * wallCheckAngle, 0}) -
                origin;
            WallCheckRaycast(origin, turned, unbounded, Color::Yellow(), true);
        }
    }
    WallCheckRaycast(origin, -forward, unbounded, Color::Blue(), true);

    // The threat is lifted to the height of the ray origin, so its own height does not affect the
    // comparison.
    const Vec3 furthest = CurrentFurthestWallCheck({fleeFrom.x, origin.y, fleeFrom.z});
    Vec3 chosen = furthest;
    for (const Vec3& point : WallChecks) {
        if (Distance(point, origin) >= wallCheckDistance * (1 - kFarEnoughTolerance)) {
            chosen = point;
            break;
        }
    }
    GetWorld().Debug().Line(origin, chosen, Color::Red(), kDebugSeconds);
    return {chosen.x, position.y, chosen.z};
}

std::optional<RaycastHit> AIBehaviour_Flee::WallCheckRaycast(Vec3 rayOrigin, Vec3 direction,
                                                             float castDistance, Color debugColor,
                                                             bool addToList) {
    std::optional<RaycastHit> hit;
    // Without physics, or for a direction of no length, no ray is cast and the check counts as a
    // miss; a zero direction then puts its point on the origin itself.
    if (physics_ != nullptr && SqrLength(direction) > 0)
        hit = physics_->Raycast(rayOrigin, direction, castDistance, wallLayerMask);
    if (addToList) WallChecks.push_back(hit ? hit->point : rayOrigin + direction * wallCheckDistance);
    DebugDraw& debug = GetWorld().Debug();
    if (hit) {
        debug.Line(rayOrigin, hit->point, debugColor, kDebugSeconds);
    } else {
        debug.Ray(rayOrigin, direction, debugColor, kDebugSeconds);
    }
    return hit;
}

Vec3 AIBehaviour_Flee::RotatePointAroundPivot(Vec3 point, Vec3 pivot, Vec3 angles) {
    return pivot + Rotate(Euler(angles), point - pivot);
}

// Needs at least one check point, which the first cast of CalculateFleePoint provides. On a tie
// the earlier, preferred check stays.
Vec3 AIBehaviour_Flee::CurrentFurthestWallCheck(Vec3 furthestFrom) const {
    Vec3 best = WallChecks.front();
    float bestDistance = Distance(best, furthestFrom);
    for (const Vec3& point : WallChecks) {
        const float distance = Distance(point, furthestFrom);
        if (distance > bestDistance) {
            best = point;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace gw
