/*
 * Takes the NPC from a sighting to a random spot, lets it look around there for a random time and
 * then calms it down. Each stage starts the next: an optional spray, the run, the wait for
 * arrival, the watch. A held targetToFleeFrom marks a run in progress and blocks further
 * sightings; arrival clears it, so a sighting while hiding starts a new run. If too many targets
 * are visible on arrival, the run starts over with the same threat.
 */
#include "behaviours/ai_behaviour_hide.h"

#include <algorithm>

#include "platform/random.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace gw {

namespace {
constexpr float kArrivalPoll = 0.1f;
constexpr float kArrivalReach = 0.5f;  // beyond the agent's stopping distance
}  // namespace

void AIBehaviour_Hide::Describe(TypeBuilder<AIBehaviour_Hide>& t) {
    t.Inherit<AIBehaviour>();
    t.Field("fleeingSpeed", &AIBehaviour_Hide::fleeingSpeed);
    t.Field("hidingSpots", &AIBehaviour_Hide::hidingSpots);
    t.Field("hideTimeMinMax", &AIBehaviour_Hide::hideTimeMinMax);
    t.Field("hidingTurnWaitTimeMinMax", &AIBehaviour_Hide::hidingTurnWaitTimeMinMax);
    t.Field("mace", &AIBehaviour_Hide::mace);
    t.Field("maceDistance", &AIBehaviour_Hide::maceDistance);
    t.Field("hidesBeforeCall", &AIBehaviour_Hide::hidesBeforeCall);
    t.Field("targetSpottedSound", &AIBehaviour_Hide::targetSpottedSound);
    t.Field("fleeingLoop", &AIBehaviour_Hide::fleeingLoop);
    t.Field("hidingLoop", &AIBehaviour_Hide::hidingLoop);
    t.Field("callingLoop", &AIBehaviour_Hide::callingLoop);
}

void AIBehaviour_Hide::OnCreate() {
    // Set first, so that anything logged from the base OnCreate already carries this tag.
    debugLogTag = "AI Hide Behaviour - ";
    AIBehaviour::OnCreate();
    if (hidingSpots.empty()) ShowDebugLog({Name(), " has no hidingSpots defined!"}, LogType::Error);
}

void AIBehaviour_Hide::OnTargetsAcquired() {
    LineOfSight* sight = los.Get();
    AINavigation* nav = navigator.Get();
    if (sight == nullptr || nav == nullptr || hidingSpots.empty() || targetToFleeFrom) return;
    Transform* closest = sight->ClosestTarget();
    // The spots are checked before anything changes, so an NPC with nowhere to go keeps its
    // special behaviour.
    if (closest == nullptr || !KeepLiveSpots()) return;
    nav->StopSpecialBehaviour();
    targetToFleeFrom = *closest;
    reaction = Reaction::Hiding;  // from the sighting until it has calmed down
    ShowDebugLog({Name(), " is now fleeing from ", closest->Name(), " (Transform)."});
    if (Animator* anim = animator.Get()) anim->SetBool("Scared", true);
    PlaySoundEffect(targetSpottedSound);
    if (mace && DistanceTo(*closest) <= maceDistance) {
        RunRoutine(currentUseMace, UseMace());
        // UseMace starts the run when the spray ends; going on from here would start it too early.
        return;
    }
    RunToRandomHidingSpot();
}

// When the mace refuses the target there is nothing to wait for, and the run starts inside the
// RunRoutine call.
Routine AIBehaviour_Hide::UseMace() {
    if (AIMace* spray = mace.Get()) spray->UseMace();
    while (mace && mace->usingMace())
        co_await Wait::NextFrame();
    RunToRandomHidingSpot();
}

void AIBehaviour_Hide::RunToRandomHidingSpot() {
    const Transform* threat = targetToFleeFrom.Get();
    AINavigation* nav = navigator.Get();
    if (nav == nullptr) return;
    // A watch left over from the previous spot would keep turning the NPC and calm it down in the
    // middle of the new run.
    StopRoutine(currentHideAndWatch);
    if (threat == nullptr || !KeepLiveSpots()) {
        // Nothing left to run from (the threat went away while the NPC sprayed) or nowhere left to run
        // to: the flight ends where the NPC stands instead of leaving it scared for good.
        targetToFleeFrom = nullptr;
        // An earlier run in the same chain may have left the agent at fleeingSpeed.
        if (NavAgent* agent = nav->agent()) agent->SetSpeed(nav->agentDefaultSpeed());
        CalmDown();
        return;
    }

    Ref<Transform> excluded;
    // A single spot is never excluded, or there would be nothing left to draw from.
    if (hidingSpots.size() >= 2) {
        size_t nearest = 0;
        for (size_t i = 1; i < hidingSpots.size(); ++i) {
            if (Distance(hidingSpots[i]->Position(), threat->Position()) <
                Distance(hidingSpots[nearest]->Position(), threat->Position()))
                nearest = i;
        }
        excluded = hidingSpots[nearest];
        ShowDebugLog({"Excluding ", excluded->Name(), " (Transform) from ", Name(), " 's hidingSpots list."});
        // Taken out for the draw and appended afterwards: with A, B, C and B nearest the threat,
        // the draw is between A and C and the list ends up as A, C, B.
        hidingSpots.erase(hidingSpots.begin() + std::ptrdiff_t(nearest));
    }
    const int index = GetWorld().GetRandom().Range(0, int(hidingSpots.size()));
    // This refers to the Transform itself and not to the list's entry, so it stays valid when the
    // push_back below moves the entries.
    Transform& chosen = *hidingSpots[size_t(index)];
    nav->SetTarget(chosen);
    nav->SetState(AINavigation::AIState::Chasing, true);
    ShowDebugLog({Name(), " navigating to ", chosen.Name(), " (Transform)."});
    if (excluded) hidingSpots.push_back(excluded);
    if (NavAgent* agent = nav->agent()) agent->SetSpeed(fleeingSpeed);
    SetAudioLoop(fleeingLoop);
    // The count has to enclose the call, because an arrival found at once runs the next
    // RunToRandomHidingSpot before RunRoutine returns.
    ++runDepth_;
    RunRoutine(currentWaitUntilHidingSpotReached, WaitUntilHidingSpotReached(chosen.Position()));
    --runDepth_;
}

// Ends when the NPC is within reach of the spot or when borkenLoopBreakoutTime has passed, so a
// blocked path still leads on to hiding, wherever the NPC stands. The spot comes as a copied
// position, so its destruction does not disturb the wait. With three spots, the fourth nested run
// is the first to pause.
Routine AIBehaviour_Hide::WaitUntilHidingSpotReached(Vec3 hidingSpot) {
    World& world = GetWorld();
    currentBorkenLoopTimer = world.GetTime().now + borkenLoopBreakoutTime;
    // A chain of runs that each arrive at once (the NPC already stands at every spot it may pick, and
    // still sees two targets) takes a poll's pause once it has tried every spot, instead of recursing.
    if (runDepth_ > int(hidingSpots.size())) co_await Wait::Seconds(kArrivalPoll);
    for (;;) {
        // Looked up on each pass, since the navigator or its agent may go away between polls.
        const NavAgent* agent = navigator ? navigator->agent() : nullptr;
        const float reach = (agent != nullptr ? agent->StoppingDistance() : 0) + kArrivalReach;
        if (Distance(GetTransform().Position(), hidingSpot) <= reach) break;
        if (world.GetTime().now >= currentBorkenLoopTimer) break;
        co_await Wait::Seconds(kArrivalPoll);
    }
    OnHidingSpotReached();
}

void AIBehaviour_Hide::OnHidingSpotReached() {
    ShowDebugLog({Name(), " reached a hiding spot"});
    const LineOfSight* sight = los.Get();
    // One visible target does not drive the NPC on; it takes two.
    if (sight != nullptr && sight->VisibleTargetCount() >= 2) {
        ShowDebugLog({Name(), " still has visible targets! Running to new hiding spot..."});
        RunToRandomHidingSpot();
        return;
    }
    // Cleared only after the branch above, because a further run needs the threat to find the spot
    // to exclude.
    targetToFleeFrom = nullptr;
    AINavigation* nav = navigator.Get();
    if (nav != nullptr) {
        if (NavAgent* agent = nav->agent()) agent->SetSpeed(nav->agentDefaultSpeed());
    }
    // Comes before the call, which is given a loop of its own that this one would otherwise
    // replace.
    SetAudioLoop(hidingLoop);
    // A negative count calls on the first hide. Otherwise the hide is counted first: 3 falls to 2,
    // 1 and 0, so the third hide calls, and both 0 and 1 call on the first.
    if (hidesBeforeCall < 0) {
        MakeTheCall();
    } else if (--hidesBeforeCall <= 0) {
        MakeTheCall();
    }
    const float hideTime = GetWorld().GetRandom().Range(hideTimeMinMax.x, hideTimeMinMax.y);
    RunRoutine(currentHideAndWatch, HideAndWatch(hideTime));
}

Routine AIBehaviour_Hide::HideAndWatch(float hideTime) {
    World& world = GetWorld();
    Random& random = world.GetRandom();
    const float end = world.GetTime().now + hideTime;
    // The end is tested only between turns, so a turn already begun is completed even if the time
    // runs out.
    while (world.GetTime().now < end) {
        const float angle = float(random.Range(0, 180));
        Transform& self = GetTransform();
        const Quat from = self.LocalRotation();
        const Quat to = from * AngleAxis(angle, Up());
        const float turnSpeed = navigator ? navigator->rotateSpeed : 10;
        // Turning from a fixed start makes progress the share of the turn done: at a rotateSpeed
        // of 10 and frames of 0.02 s each adds 0.2, about five frames whatever the angle.
        for (float progress = 0; progress < 1;) {
            self.SetLocalRotation(Lerp(from, to, progress));
            progress += turnSpeed * world.GetTime().delta;
            co_await Wait::NextFrame();
        }
        float pause = random.Range(hidingTurnWaitTimeMinMax.x, hidingTurnWaitTimeMinMax.y);
        // Cuts the last pause to the time left: with 0.4 s to go, a pause of 1 s becomes 0.4 s.
        pause = std::min(pause, end - world.GetTime().now);
        co_await Wait::Seconds(pause);
    }
    ShowDebugLog({Name(), " stopped hiding. Returning to normal behaviour."});
    CalmDown();
}

bool AIBehaviour_Hide::KeepLiveSpots() {
    // An already empty list returns before the warning, which is thus logged only by the call that
    // drops the last spot.
    if (hidingSpots.empty()) return false;
    // Spots destroyed with their scene cannot be run to; losing the last one is worth one warning.
    std::erase_if(hidingSpots, [](const Ref<Transform>& spot) { return !spot; });
    if (!hidingSpots.empty()) return true;
    ShowDebugLog({Name(), " has no hiding spots left and no longer hides."}, LogType::Warning);
    return false;
}

void AIBehaviour_Hide::CalmDown() {
    reaction = Reaction::Calm;
    RestartPreviousBehaviour();
    if (Animator* anim = animator.Get()) anim->SetBool("Scared", false);
    // The loop of a call goes on playing after the NPC has calmed down.
    if (loopSource && !LoopIs(callingLoop)) SetAudioLoop(defaultLoop);
}

void AIBehaviour_Hide::MakeTheCall() {
    MakeTheCallOnce(callingLoop);
}

}  // namespace gw
