#pragma once

#include <cstdint>
#include <vector>

#include "platform/action_list.h"
#include "platform/component.h"
#include "platform/type_info.h"

namespace gw {

// Plays one clip of clipLength seconds, advanced by scaled time in the animation phase of each
// frame while enabled and active (a disabled player keeps its place). Event i fires when playback
// passes eventTimes[i]: in time order, once per pass. Without an AnimationSystem nothing advances.
class AnimationPlayer final : public Component {
  public:
    static void Describe(TypeBuilder<AnimationPlayer>& t);

    float clipLength = 1;  // seconds
    bool loop = false;     // wrap at the end instead of stopping
    bool playOnEnable = false;
    std::vector<float> eventTimes;  // seconds from the clip's start
    std::vector<ActionList> events;

    void Play();  // from the start, also when already playing
    void Stop();
    bool IsPlaying() const { return playing_; }
    float Time() const { return time_; }  // clipLength once a pass has ended, 0 after Stop

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    friend class AnimationSystem;

    // The animation phase: moves playback on by delta scaled seconds, firing the events passed.
    void Advance(float delta);
    void OrderEvents();
    // Fires the events of this pass up to time `until`; false when an event stopped, restarted,
    // disabled or destroyed this player.
    bool FireUpTo(float until);

    bool playing_ = false;
    float time_ = 0;
    size_t nextEvent_ = 0;         // into order_: the first event of this pass not yet fired
    std::vector<uint32_t> order_;  // event indices sorted by time
    uint32_t playCount_ = 0;       // changes with every Play and Stop
    bool warnedEvents_ = false;    // event times and events differ in count
    bool warnedLength_ = false;    // clip length is not positive
    bool warnedLate_ = false;      // an event lies beyond the clip's end
    uint64_t animationOrder_ = 0;  // the AnimationSystem's creation order; 0 before it knows us
};

}  // namespace gw
