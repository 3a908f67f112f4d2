/*
 * Gives the NPC reactions their shared groundwork: sibling components looked up once on creation,
 * a subscription to sightings held only while enabled, sound and log helpers, and the one-time
 * police call. A sighting travels from LineOfSight through the virtual OnTargetsAcquired into the
 * subclass, which records its state in `reaction` for Activity to report. OnCreate has to run
 * before OnEnabled, since the subscription needs the reference found there.
 */
#include "behaviours/ai_behaviour.h"

#include "behaviours/police_manager.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace gw {

void AIBehaviour::Describe(TypeBuilder<AIBehaviour>& t) {
    t.Requires<AINavigation, LineOfSight>();
    t.Field("showBehaviourLogs", &AIBehaviour::showBehaviourLogs);
    t.Field("loopSource", &AIBehaviour::loopSource);
    t.Field("sfxSource", &AIBehaviour::sfxSource);
    t.Field("defaultLoop", &AIBehaviour::defaultLoop);
    // Calling through a pointer to a virtual member picks the override at run time, so this single
    // entry serves the subclasses too.
    t.Op("OnTargetsAcquired", &AIBehaviour::OnTargetsAcquired);
}

void AIBehaviour::OnCreate() {
    navigator = Get<AINavigation>();
    los = Get<LineOfSight>();
    animator = GetInChildren<Animator>();
    SetAudioLoop(defaultLoop);
}

// The subscriber goes through the virtual slot, so the subclass's reaction runs.
void AIBehaviour::OnEnabled() {
    if (LineOfSight* sight = los.Get())
        sight->OnTargetsAcquired.Subscribe<&AIBehaviour::OnTargetsAcquired>(*this);
}

void AIBehaviour::OnDisabled() {
    if (LineOfSight* sight = los.Get())
        sight->OnTargetsAcquired.Unsubscribe<&AIBehaviour::OnTargetsAcquired>(*this);
}

void AIBehaviour::SetAudioLoop(const std::shared_ptr<const SoundClip>& loop) {
    SoundSource* source = loopSource.Get();
    if (source == nullptr) return;
    source->Stop();
    source->clip = loop;
    if (loop) source->Play();
}

void AIBehaviour::PlaySoundEffect(const std::shared_ptr<const SoundClip>& clip) {
    if (!clip) return;
    SoundSource* source = sfxSource ? sfxSource.Get() : loopSource.Get();
    if (source != nullptr) source->PlayOneShot(clip);
}

// Compares the assigned clip by pointer and does not ask whether the source is sounding; an empty
// `clip` matches a source that has none.
bool AIBehaviour::LoopIs(const std::shared_ptr<const SoundClip>& clip) const {
    const SoundSource* source = loopSource.Get();
    return source != nullptr && source->clip == clip;
}

void AIBehaviour::ShowDebugLog(std::string_view message, LogType logType) {
    ShowDebugLog({message}, logType);
}

void AIBehaviour::ShowDebugLog(std::initializer_list<std::string_view> parts, LogType logType) {
    WriteSwitchableLog(GetWorld().GetLog(), showBehaviourLogs, debugLogTag, parts, logType);
}

void AIBehaviour::RestartPreviousBehaviour() {
    if (AINavigation* nav = navigator.Get()) nav->StartSpecialBehaviour();
}

float AIBehaviour::DistanceTo(const Transform& target) const {
    return Distance(target.Position(), GetTransform().Position());
}

std::string_view AIBehaviour::Activity() const {
    switch (reaction) {
        case Reaction::Chasing:
            return "chasing";
        case Reaction::Fleeing:
            return "fleeing";
        case Reaction::Hiding:
            return "hiding";
        case Reaction::Calm:
            break;
    }
    return "calm";
}

// The flag is set at the end on both paths, so a scene without a police manager gives one warning
// per NPC, not one per attempt. The animation and the calling loop start before the manager is
// looked up and so do not depend on it.
void AIBehaviour::MakeTheCallOnce(const std::shared_ptr<const SoundClip>& callingLoop) {
    if (policeCalled) return;
    ShowDebugLog({Name(), " is making The Call."});
    if (Animator* anim = animator.Get()) anim->SetBool("Call", true);
    SetAudioLoop(callingLoop);
    if (PoliceManager* police = PoliceManager::Instance(GetWorld()).Get()) {
        // False leaves overwriteOldTimer off.
        police->CallThePolice(GetObject(), false);
    } else {
        ShowDebugLog({Name(), " found no police manager to call."}, LogType::Warning);
    }
    policeCalled = true;
}

}  // namespace gw
