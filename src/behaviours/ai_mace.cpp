/*
 * Runs the NPC's half of a mace spray as a routine: check the closest target, stop and turn, play
 * the animation and feedback, wait, then pass the effect to the world's MaceManager. `usingMace_`
 * is true only from the accepted target to that handover, so callers can poll it.
 */
#include "behaviours/ai_mace.h"

#include "behaviours/mace_manager.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace gw {

void AIMace::Describe(TypeBuilder<AIMace>& t) {
    t.Requires<LineOfSight, AINavigation>();
    t.Field("showMaceLogs", &AIMace::showMaceLogs);
    t.Field("maceDelay", &AIMace::maceDelay);
    t.Field("maceTime", &AIMace::maceTime);
    t.Field("maceDecayFactor", &AIMace::maceDecayFactor);
    t.Field("maceFeedback", &AIMace::maceFeedback);
    t.Op("UseMace", &AIMace::UseMace);
}

void AIMace::OnCreate() {
    navigator = Get<AINavigation>();
    los = Get<LineOfSight>();
    animator = GetInChildren<Animator>();
}

void AIMace::UseMace() {
    // The routine runs up to its first wait inside this call, so an aborted attempt has already
    // left the flag false when UseMace returns.
    RunRoutine(currentUseMace, Mace());
}

Routine AIMace::Mace() {
    // A spray cut short by a new one hands nothing over; the new attempt decides the flag.
    usingMace_ = false;
    ShowDebugLog({Name(), " attempts to use mace"});
    LineOfSight* sight = los.Get();
    Transform* target = sight != nullptr ? sight->ClosestTarget() : nullptr;
    // A null target covers both a missing LineOfSight and nobody in sight.
    if (target == nullptr || !target->GetObject().CompareTag("Player")) {
        ShowDebugLog({Name(), "'s closest target is not tagged as Player. Aborting mace attempt."});
        co_return;
    }
    usingMace_ = true;
    AINavigation* nav = navigator.Get();
    nav->SetTarget(nullptr);
    nav->RotateTowardsPoint(target->Position(), true, 0);
    if (Animator* anim = animator.Get()) anim->SetTrigger("Mace");
    if (FeedbackPlayer* feedback = maceFeedback.Get()) feedback->PlayFeedbacks();
    // With the default maceDelay of 0.5, the flag stays true for half a second before the screen
    // effect starts.
    co_await Wait::Seconds(maceDelay);
    if (MaceManager* manager = MaceManager::Instance(GetWorld()).Get()) {
        manager->UseMace(maceTime, maceDecayFactor);
    } else {
        ShowDebugLog({Name(), " found no mace manager to show the spray."}, LogType::Warning);
    }
    usingMace_ = false;
}

void AIMace::ShowDebugLog(std::string_view message, LogType logType) {
    ShowDebugLog({message}, logType);
}

void AIMace::ShowDebugLog(std::initializer_list<std::string_view> parts, LogType logType) {
    WriteSwitchableLog(GetWorld().GetLog(), showMaceLogs, debugLogTag, parts, logType);
}

}  // namespace gw
