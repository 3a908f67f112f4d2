/*
 * Drives a NavAgent from what callers ask for: they set the target, the state, the speed and the
 * wait slots, and the UpdatePath routine turns these into a destination every 0.2 seconds.
 * currentState is what the NPC does now, targetState what it goes back to. Raising a slot in
 * WaitRequests puts the NPC in Idle, and clearing the last raised one brings targetState back.
 * Turns and timed waits are routines of their own that hold the NPC through the same slots.
 * OnCreate fetches the components that the rest works on.
 */
#include "navigation/ai_navigation.h"

#include <string>

#include <fmt/format.h>

#include "platform/nav_mesh.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace gw {

void AINavigation::Describe(TypeBuilder<AINavigation>& t) {
    t.Requires<NavAgent, RigidBody>();
    // The log tag and the two states are the navigator's own: a scene cannot start an NPC chasing.
    t.Field("showNavigationLogs", &AINavigation::showNavigationLogs);
    t.Field("navTarget", &AINavigation::navTarget);
    t.Field("clearTargetIfInaccessible", &AINavigation::clearTargetIfInaccessible)
        .Description("Clears the navTarget field when the navTarget is outside the Nav Mesh");
    t.Field("rotateSpeed", &AINavigation::rotateSpeed);

    t.Op("SetTarget", &AINavigation::SetTarget, {Arg("newTarget")});
    t.Op("SetState", &AINavigation::SetState, {Arg("newState"), Arg("setTargetState", true)});
    t.Op("ReturnToTargetState", &AINavigation::ReturnToTargetState);
    t.Op("SetAgentSpeed", &AINavigation::SetAgentSpeed, {Arg("newSpeed"), Arg("setNewDefault", false)});
    t.Op("RestoreAgentSpeed", &AINavigation::RestoreAgentSpeed);
    t.Op("RotateTowardsPoint", &AINavigation::RotateTowardsPoint,
         {Arg("lookPoint"), Arg("waitWhileRotating", true), Arg("waitRequestIndex", 0)});
    t.Op("TimedWait", &AINavigation::TimedWait, {Arg("waitTime"), Arg("waitRequestIndex", 0)});
    t.Op("SetWaiting", &AINavigation::SetWaiting, {Arg("isWaiting"), Arg("requestIndex", 0)});
    t.Op("ReserveWaitRequestIndex", &AINavigation::ReserveWaitRequestIndex);
    t.Op("StartSpecialBehaviour", &AINavigation::StartSpecialBehaviour);
    t.Op("StopSpecialBehaviour", &AINavigation::StopSpecialBehaviour);
    t.Op("NearestNavPosition", &AINavigation::NearestNavPosition,
         {Arg("origin"), Arg("distance", 5.0f), Arg("layermask", 1)});
    t.Op("RandomNavSphere", &AINavigation::RandomNavSphere,
         {Arg("origin"), Arg("distance"), Arg("alwaysUseMaxDistance", true), Arg("layermask", 1)});
}

void AINavigation::OnCreate() {
    rb = Get<RigidBody>();
    agent_ = Get<NavAgent>();
    animator_ = GetInChildren<Animator>();
    navMesh_ = GetWorld().GetService<NavMesh>();

    Transform& self = GetTransform();
    originalPosition = self.Position();

    // Created beside the NPC under the same parent, not as its child: a child would move along
    // with the NPC, which could then never reach it.
    SceneObject& mover = GetWorld().CreateObject(Name() + "_Mover", self.Parent());
    moveTarget_ = mover.GetTransform();
    mover.GetTransform().SetPosition(self.Position());

    // Takes slot 0 of the still empty list. That is the default index of SetWaiting, TimedWait and
    // RotateTowardsPoint, so components that reserve later get slots of their own.
    ReserveWaitRequestIndex();
}

void AINavigation::OnFirstFrame() {
    navTarget = GetTransform();
    // The speed the agent has at this moment is the one RestoreAgentSpeed goes back to, until
    // SetAgentSpeed is called with setNewDefault.
    if (NavAgent* a = agent()) agentDefaultSpeed_ = a->Speed();
    RunRoutine(currentUpdatePath, UpdatePath());
}

void AINavigation::OnPhysicsStep() {
    Animator* anim = animator();
    NavAgent* a = agent();
    if (anim == nullptr || a == nullptr) return;
    Vec3 velocity = a->Velocity();
    // Leaves climbing and falling out of the animation speed: a velocity of (3, 4, 0) counts as 3,
    // not 5.
    velocity.y = 0;
    anim->SetFloat("HorizontalSpeed", Length(velocity));
}

void AINavigation::SetTarget(Ref<Transform> newTarget) {
    navTarget = newTarget;
    if (Transform* target = navTarget.Get()) {
        ShowDebugLog({Name(), " navTarget set to ", target->Name(), " (Transform)"});
        return;
    }
    // UpdatePath gives no destination without a target, so the agent would keep the last one; its
    // own position replaces that. A new target needs no such call, as UpdatePath passes it on at
    // its next pass while the state is Chasing.
    if (NavAgent* a = agent()) a->SetDestination(GetTransform().Position());
    ShowDebugLog({Name(), " navTarget cleared"});
}

// During a wait currentState is left alone and only targetState can change, which SetWaiting
// applies once the last request is cleared. With setTargetState false, a call made during a wait
// therefore has no effect.
void AINavigation::SetState(AIState newState, bool setTargetState) {
    if (!waiting_) {
        currentState = newState;
        ShowDebugLog({Name(), " AI Current State set to ", EnumName(newState)});
    }
    if (setTargetState) {
        targetState = newState;
        ShowDebugLog({Name(), " AI Target State set to ", EnumName(newState)});
    }
}

void AINavigation::ReturnToTargetState() {
    currentState = targetState;
    ShowDebugLog({Name(), " AIState returned to target state ", EnumName(targetState)});
}

void AINavigation::SetAgentSpeed(float newSpeed, bool setNewDefault) {
    if (NavAgent* a = agent()) a->SetSpeed(newSpeed);
    if (setNewDefault) agentDefaultSpeed_ = newSpeed;
}

void AINavigation::RestoreAgentSpeed() {
    if (NavAgent* a = agent()) a->SetSpeed(agentDefaultSpeed_);
}

void AINavigation::RotateTowardsPoint(Vec3 lookPoint, bool waitWhileRotating, int waitRequestIndex) {
    RunRoutine(currentSmoothRotate, SmoothRotate(lookPoint, waitWhileRotating, waitRequestIndex));
}

// Holds the slot at waitRequestIndex for the whole time and clears it at the end. Callers that
// must not release each other's waits need different indexes.
void AINavigation::TimedWait(float waitTime, int waitRequestIndex) {
    RunRoutine(currentWaitForSeconds, WaitForSeconds(waitTime, waitRequestIndex));
}

// Each requester owns one slot, and one raised slot is enough to wait. With slots 0 and 1 raised,
// clearing 0 leaves the NPC idle; clearing 1 as well returns it to targetState.
void AINavigation::SetWaiting(bool isWaiting, int requestIndex) {
    if (requestIndex < 0) {
        ShowDebugLog(Name() + " ignored the wait request index " + std::to_string(requestIndex) + ".",
                     LogType::Warning);
        return;
    }
    // An index that was not reserved makes the list grow: index 3 on a list of one slot gives
    // four, the new ones not waiting.
    if (WaitRequests.size() < size_t(requestIndex) + 1) WaitRequests.resize(size_t(requestIndex) + 1, false);
    WaitRequests[size_t(requestIndex)] = isWaiting;
    for (bool request : WaitRequests) {
        if (request) {
            // Only currentState changes here. targetState has to survive the wait, because it is
            // what the NPC resumes.
            currentState = AIState::Idle;
            waiting_ = true;
            return;
        }
    }
    waiting_ = false;
    currentState = targetState;
}

int AINavigation::ReserveWaitRequestIndex() {
    WaitRequests.push_back(false);
    return int(WaitRequests.size()) - 1;
}

void AINavigation::StartSpecialBehaviour() {
    ShowDebugLog({Name(), " special behaviour started."});
}

void AINavigation::StopSpecialBehaviour() {
    ShowDebugLog({Name(), " special behaviour stopped."});
}

// Falls back to origin itself when there is no mesh or no point of it within distance, so the
// result is not proof of a place on the mesh.
Vec3 AINavigation::NearestNavPosition(Vec3 origin, float distance, int layermask) {
    if (navMesh_ == nullptr) return origin;
    return navMesh_->SamplePosition(origin, distance, layermask).value_or(origin);
}

// The offset lies anywhere inside the sphere, so distance is an upper bound even with
// alwaysUseMaxDistance; without the flag the bound is drawn at random too. With distance 10 and an
// offset of length 0.5, the mesh is searched within 10 units of a point 5 units from origin.
Vec3 AINavigation::RandomNavSphere(Vec3 origin, float distance, bool alwaysUseMaxDistance, int layermask) {
    Random& random = GetWorld().GetRandom();
    const Vec3 offset = random.InsideUnitSphere();
    if (!alwaysUseMaxDistance) distance = random.Range(0.0f, distance);
    return NearestNavPosition(origin + offset * distance, distance, layermask);
}

void AINavigation::ShowDebugLog(std::string_view message, LogType logType) {
    ShowDebugLog({message}, logType);
}

void AINavigation::ShowDebugLog(std::initializer_list<std::string_view> parts, LogType logType) {
    WriteSwitchableLog(GetWorld().GetLog(), showNavigationLogs, debugLogTag, parts, logType);
}

// Runs until the agent is gone or disabled, and then ends for good: nothing in this class starts
// it again after the first frame.
Routine AINavigation::UpdatePath() {
    for (;;) {
        NavAgent* a = agent();
        if (a == nullptr || !a->Enabled()) {
            ShowDebugLog(Name() + "'s WalkerUnit component is not enabled!. Aborting pathfinding.",
                         LogType::Warning);
            co_return;
        }
        if (!a->IsOnNavMesh()) {
            Transform& self = GetTransform();
            Vec3 lifted = self.Position();
            // Back to the height the NPC was created at, so that the short search below starts
            // near that level even after a fall.
            lifted.y = originalPosition.y;
            self.SetPosition(lifted);
            // The teleport searches the rule's own distance, not the agent's footprint.
            a->WarpWithin(RandomNavSphere(self.Position(), kOffMeshReach, true, 1), kOffMeshReach);
            if (!a->IsOnNavMesh()) {
                ShowDebugLog(Name() + " is not on a WalkGrid and will now get rekt.", LogType::Warning);
                // The current pass still runs to its end. The next one finds the agent disabled
                // and leaves the routine.
                a->SetEnabled(false);
                // Physics takes the NPC over once the agent no longer holds it.
                if (RigidBody* body = rb.Get()) body->isKinematic = false;
            }
        }
        if (Transform* target = navTarget.Get(); target != nullptr && clearTargetIfInaccessible) {
            // A target more than 1 unit from the mesh counts as inaccessible, and without a mesh
            // every target does.
            if (navMesh_ == nullptr ||
                !navMesh_->SamplePosition(target->Position(), 1.0f, NavMesh::kAllAreas).has_value()) {
                navTarget = nullptr;
            }
        }
        if (currentState == AIState::Chasing) {
            if (Transform* target = navTarget.Get()) {
                // Set again on every pass, so a moving target is followed with a lag of up to 0.2
                // seconds.
                a->SetDestination(target->Position());
            } else {
                // Passing false keeps targetState, so the NPC can take up the chase again through
                // ReturnToTargetState or at the end of a wait.
                SetState(AIState::Idle, false);
            }
        }
        co_await Wait::Seconds(pathRefreshTime);
    }
}

// Turns the NPC about the vertical axis only, as the height difference to lookPoint is dropped. It
// needs a rotateSpeed above 0 to come to an end.
Routine AINavigation::SmoothRotate(Vec3 lookPoint, bool waitWhileRotating, int waitRequestIndex) {
    ShowDebugLog({Name(), " is rotating. Please stand by."});
    if (waitWhileRotating) SetWaiting(true, waitRequestIndex);

    NavAgent* a = agent();
    if (a != nullptr) {
        cachedAngularSpeed = a->AngularSpeed();
        a->SetAngularSpeed(0);  // or the agent would turn the NPC too
    }

    Transform& self = GetTransform();
    const Vec3 from = self.Position();
    const Vec3 flat(lookPoint.x - from.x, 0, lookPoint.z - from.z);
    // Straight above or below there is no heading to turn to: keep the current one.
    const Quat wanted = SqrLength(flat) > 1e-12f ? LookRotation(flat, Up()) : self.Rotation();

    // Each frame covers a share of the angle that is left, so the turn slows down toward its end
    // and the 1 degree margin finishes it. At rotateSpeed 10 and a frame of 0.02 seconds the share
    // is 0.2: 90 degrees become about 72, then about 58. The clamp keeps a long frame from turning
    // past the goal.
    while (Angle(self.Rotation(), wanted) > rotateErrorMargin) {
        self.SetRotation(Lerp(self.Rotation(), wanted, Clamp01(rotateSpeed * GetWorld().GetTime().delta)));
        co_await Wait::NextFrame();
    }

    // Looked up again because the agent may have been destroyed during the frames waited above.
    if (NavAgent* still = agent()) still->SetAngularSpeed(cachedAngularSpeed);
    if (waitWhileRotating) SetWaiting(false, waitRequestIndex);
}

Routine AINavigation::WaitForSeconds(float waitTime, int waitRequestIndex) {
    SetWaiting(true, waitRequestIndex);
    ShowDebugLog(Name() + fmt::format(" is waiting for {} seconds. Please stand by.", waitTime));
    co_await Wait::Seconds(waitTime);
    SetWaiting(false, waitRequestIndex);
}

}  // namespace gw
