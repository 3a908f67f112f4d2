#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "navigation/ai_navigation.h"
#include "perception/line_of_sight.h"
#include "platform/animator.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/sound_clip.h"
#include "platform/sound_source.h"
#include "platform/switchable_log.h"
#include "platform/type_info.h"

namespace gw {

// Base of an NPC's reactions to what its perception acquires: it listens to the perception while
// enabled and steers the NPC only through the navigator. Subclasses override OnTargetsAcquired.
class AIBehaviour : public Component {
  public:
    enum class LogType { Message = 0, Warning = 1, Error = 2 };
    friend constexpr auto EnumNames(LogType) { return kLogTypeNames; }

    static void Describe(TypeBuilder<AIBehaviour>& t);

    virtual void OnTargetsAcquired() {}

    // What the behaviour has the NPC doing, for the run's record: "calm", "chasing", "fleeing" or
    // "hiding" (running to a spot or cowering there).
    std::string_view Activity() const;
    bool PoliceCalled() const { return policeCalled; }

  protected:
    enum class Reaction { Calm, Chasing, Fleeing, Hiding };

    void OnCreate() override;
    void OnFirstFrame() override {}
    void OnEnabled() override;
    void OnDisabled() override;

    // Stops the loop source and plays `loop` on it; an empty clip leaves it silent.
    void SetAudioLoop(const std::shared_ptr<const SoundClip>& loop);
    // A one-shot on the effects source, or over the loop when there is none.
    void PlaySoundEffect(const std::shared_ptr<const SoundClip>& clip);
    void ShowDebugLog(std::string_view message, LogType logType = LogType::Message);
    // The same line from parts, joined only when it is written: for the lines of every sighting.
    void ShowDebugLog(std::initializer_list<std::string_view> parts, LogType logType = LogType::Message);
    // Whether the loop source is playing `clip` now.
    bool LoopIs(const std::shared_ptr<const SoundClip>& clip) const;
    void RestartPreviousBehaviour();
    // The Call, once in the NPC's life (`policeCalled` remembers it); the flee and hide behaviours
    // make it alike. Without a police manager in the scene: one warning, the rest still happens.
    void MakeTheCallOnce(const std::shared_ptr<const SoundClip>& callingLoop);
    // From the NPC to `target` in a straight line, height included: not along a navigation path.
    float DistanceTo(const Transform& target) const;

    bool showBehaviourLogs = false;
    std::string debugLogTag = "AI Behaviour - ";
    Ref<SoundSource> loopSource;
    Ref<SoundSource> sfxSource;
    std::shared_ptr<const SoundClip> defaultLoop;
    Ref<AINavigation> navigator;
    Ref<LineOfSight> los;
    Ref<Animator> animator;
    Reaction reaction = Reaction::Calm;  // set by each subclass as it reacts and calms down
    bool policeCalled = false;           // the NPC has made its call; never cleared
};

}  // namespace gw
