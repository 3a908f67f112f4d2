/*
 * Turns sightings into a pursuit and ends it when they stop. OnTargetsAcquired starts or renews
 * the chase, and OnFrame compares game time with the deadlines it left: when to forget the target,
 * when to resume the earlier behaviour and when the spotting effects may play again. StopChasing
 * undoes the chase, whether OnFrame calls it or the op of that name does.
 */
#include "behaviours/ai_behaviour_chase.h"

#include "platform/scene_object.h"
#include "platform/world.h"

namespace gw {

void AIBehaviour_Chase::Describe(TypeBuilder<AIBehaviour_Chase>& t) {
    t.Inherit<AIBehaviour>();
    t.Field("agentSpeedOverride", &AIBehaviour_Chase::agentSpeedOverride);
    t.Field("delayOnTargetSpotted", &AIBehaviour_Chase::delayOnTargetSpotted);
    t.Field("animationOnTargetSpotted", &AIBehaviour_Chase::animationOnTargetSpotted);
    t.Field("targetSpottedCooldown", &AIBehaviour_Chase::targetSpottedCooldown);
    t.Field("forgetTargetTime", &AIBehaviour_Chase::forgetTargetTime);
    t.Field("delayAfterForget", &AIBehaviour_Chase::delayAfterForget);
    t.Field("targetSpottedSound", &AIBehaviour_Chase::targetSpottedSound);
    t.Field("chasingLoop", &AIBehaviour_Chase::chasingLoop);
    t.Field("anger", &AIBehaviour_Chase::anger);
    t.Field("scare", &AIBehaviour_Chase::scare);
    t.Field("idle", &AIBehaviour_Chase::idle);
    t.Op("StopChasing", &AIBehaviour_Chase::StopChasing);
}

void AIBehaviour_Chase::OnCreate() {
    debugLogTag = "AI Chase Behaviour - ";
    AIBehaviour::OnCreate();
}

void AIBehaviour_Chase::OnFrame() {
    const float now = GetWorld().GetTime().now;
    // Each accepted sighting moves this deadline. With forgetTargetTime 3, a sighting at 10 s ends
    // the chase at 13 s, but another at 12 s puts that off to 15 s.
    if (chasing && now >= currentForgetTargetTimer) {
        ShowDebugLog({Name(), " forgot target."});
        StopChasing();
    }
    if (delayingAfterForgetting && now >= currentDelayAfterForgetTimer) {
        delayingAfterForgetting = false;
        RestartPreviousBehaviour();
    }
    if (now > currentTargetSpottedCooldownTimer) targetSpottedEffectsAllowed = true;
}

void AIBehaviour_Chase::OnTargetsAcquired() {
    LineOfSight* sight = los.Get();
    AINavigation* nav = navigator.Get();
    if (sight == nullptr || nav == nullptr) return;
    Transform* closest = sight->ClosestTarget();
    if (closest == nullptr) return;  // nothing listed, or only what has been destroyed since
    const float now = GetWorld().GetTime().now;
    // Sightings during the spotting pause are dropped whole, so they do not extend the forget
    // deadline either.
    if (now < currentDelayOnTargetSpottedTimer) return;

    nav->StopSpecialBehaviour();
    bool reacted = false;
    if (!chasing && targetSpottedEffectsAllowed) {
        TargetSpotted();
        reacted = true;
    }
    // The reaction's handlers may have destroyed the target; ask again.
    closest = sight->ClosestTarget();
    if (closest == nullptr) return;
    nav->SetTarget(*closest);
    nav->SetState(AINavigation::AIState::Chasing, true);
    chasing = true;
    reaction = Reaction::Chasing;
    if (closest->GetObject().CompareTag("Player")) {
        // The LoopIs check keeps repeated sightings from restarting the loop from its beginning.
        if (loopSource && chasingLoop && !LoopIs(chasingLoop)) SetAudioLoop(chasingLoop);
        // Skipped right after TargetSpotted, whose zero speed the override would undo; a later
        // sighting applies it. A negative override leaves the speed alone.
        if (!reacted) {
            if (agentSpeedOverride >= 0) nav->SetAgentSpeed(agentSpeedOverride, false);
            anger.Execute();
        }
    }
    currentForgetTargetTimer = now + forgetTargetTime;
    // Cancels a restart still pending from an earlier chase, which would otherwise interrupt this
    // one.
    delayingAfterForgetting = false;
    ShowDebugLog({Name(), " is now chasing ", closest->Name()});
}

// Uses the navigator unchecked: the caller has already tested it.
void AIBehaviour_Chase::TargetSpotted() {
    AINavigation* nav = navigator.Get();
    const float now = GetWorld().GetTime().now;
    nav->SetAgentSpeed(0, false);
    nav->Invoke("RestoreAgentSpeed", delayOnTargetSpotted);
    if (animationOnTargetSpotted) {
        if (Animator* anim = nav->animator()) anim->SetTrigger("Aggro");
    }
    PlaySoundEffect(targetSpottedSound);
    scare.Execute();
    // Spotted at 10 s with a delay of 1 and a cooldown of 5, the NPC ignores sightings until 11 s
    // and may repeat the effects only after 15 s.
    currentDelayOnTargetSpottedTimer = now + delayOnTargetSpotted;
    targetSpottedEffectsAllowed = false;
    currentTargetSpottedCooldownTimer = now + targetSpottedCooldown;
}

void AIBehaviour_Chase::StopChasing() {
    chasing = false;
    reaction = Reaction::Calm;
    AINavigation* nav = navigator.Get();
    if (nav != nullptr) nav->SetTarget(nullptr);
    if (agentSpeedOverride >= 0 && nav != nullptr) nav->RestoreAgentSpeed();
    SetAudioLoop(defaultLoop);
    idle.Execute();
    ShowDebugLog({Name(), " stopped chasing."});
    // Only a positive delay schedules the restart that OnFrame carries out.
    if (delayAfterForget > 0) {
        delayingAfterForgetting = true;
        currentDelayAfterForgetTimer = GetWorld().GetTime().now + delayAfterForget;
    }
}

}  // namespace gw
