/*
 * Runs a clip as a clock from zero to its length and invokes listed events as the clock passes
 * their times. Play resets the clock and builds a sorted index of the events; Advance moves the
 * clock and hands the stretch covered to FireUpTo, which walks that index. An event may itself
 * call Play or Stop or switch the component off, so a false from FireUpTo tells Advance to leave
 * the new state alone.
 */
#include "platform/animation_player.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/animation/animation_system.h"
#include "platform/world.h"

namespace gw {

namespace {
// A looping clip far shorter than a frame would otherwise spin through countless passes.
constexpr int kMaxPassesPerFrame = 64;
// Frames of 1/60 s add up to a hair under a whole clip; that still reaches its end.
constexpr float kEndHair = 1e-6f;
}  // namespace

void AnimationPlayer::Describe(TypeBuilder<AnimationPlayer>& t) {
    t.Field("clipLength", &AnimationPlayer::clipLength);
    t.Field("loop", &AnimationPlayer::loop);
    t.Field("playOnEnable", &AnimationPlayer::playOnEnable);
    t.Field("eventTimes", &AnimationPlayer::eventTimes);
    t.Field("events", &AnimationPlayer::events);
    t.Op("Play", &AnimationPlayer::Play);
    t.Op("Stop", &AnimationPlayer::Stop);
    t.Op("IsPlaying", &AnimationPlayer::IsPlaying);
}

void AnimationPlayer::OnEnabled() {
    if (auto* system = GetWorld().GetService<AnimationSystem>()) system->Add(*this);
    // Play starts from zero. Without playOnEnable, a clip interrupted by disabling keeps playing_
    // and time_ and goes on from there when enabled again.
    if (playOnEnable) Play();
}

void AnimationPlayer::OnDisabled() {
    if (auto* system = GetWorld().GetService<AnimationSystem>()) system->Remove(*this);
}

void AnimationPlayer::OnDestroyed() {
    OnDisabled();
}

void AnimationPlayer::Play() {
    // Stop bumps this count too, so FireUpTo notices a restart inside an event even though
    // playing_ is true before and after.
    ++playCount_;
    playing_ = true;
    time_ = 0;
    nextEvent_ = 0;
    OrderEvents();
}

void AnimationPlayer::Stop() {
    ++playCount_;
    playing_ = false;
    time_ = 0;
    nextEvent_ = 0;
}

void AnimationPlayer::OrderEvents() {
    Log& log = GetWorld().GetLog();
    const size_t count = std::min(eventTimes.size(), events.size());
    if (eventTimes.size() != events.size() && !warnedEvents_) {
        warnedEvents_ = true;
        log.Warning(
            fmt::format("AnimationPlayer on '{}': eventTimes has {} entries, events {}; the "
                        "unmatched ones never fire",
                        Name(), eventTimes.size(), events.size()));
    }
    order_.clear();
    for (size_t i = 0; i < count; ++i) {
        if (std::isnan(eventTimes[i])) continue;  // would break the sort; a time that is no time never comes
        order_.push_back(uint32_t(i));
        if (clipLength > 0 && eventTimes[i] > clipLength && !warnedLate_) {
            warnedLate_ = true;
            log.Warning(
                fmt::format("AnimationPlayer on '{}' has an event at {} s, beyond its {} s clip; "
                            "it never fires",
                            Name(), eventTimes[i], clipLength));
        }
    }
    // Stable, so events with equal times fire in listed order: times 0.5, 0.2, 0.5 give the order
    // 1, 0, 2.
    std::stable_sort(order_.begin(), order_.end(),
                     [this](uint32_t a, uint32_t b) { return eventTimes[a] < eventTimes[b]; });
}

void AnimationPlayer::Advance(float delta) {
    // The negated test also turns away a NaN delta.
    if (!playing_ || !(delta > 0)) return;
    const float length = clipLength;
    if (!(length > 0)) {
        if (!warnedLength_) {
            warnedLength_ = true;
            GetWorld().GetLog().Warning(fmt::format(
                "AnimationPlayer on '{}' has clip length {}; it plays as an instant and never loops", Name(),
                length));
        }
        // If an event called Play, FireUpTo returns false and playing_ must stay true for the new
        // run.
        if (FireUpTo(std::numeric_limits<float>::infinity())) playing_ = false;
        return;
    }
    float target = time_ + delta;
    int passes = 0;
    // With length 1, time 0.9 and delta 0.3, the target is 1.2: events up to 1 fire, then the next
    // pass begins and covers 0.2.
    while (target >= length - kEndHair) {
        time_ = length;
        if (!FireUpTo(length)) return;
        if (!loop) {
            playing_ = false;
            return;
        }
        // The end hair lets a target slightly below length in here, so the difference can be
        // negative.
        target = std::max(target - length, 0.0f);
        nextEvent_ = 0;
        // Whole passes are dropped when there is nothing to fire or the pass limit is reached;
        // events in the dropped passes do not fire.
        if (order_.empty() || ++passes >= kMaxPassesPerFrame) target = std::fmod(target, length);
    }
    time_ = target;
    FireUpTo(target);
}

bool AnimationPlayer::FireUpTo(float until) {
    while (nextEvent_ < order_.size()) {
        const uint32_t i = order_[nextEvent_];
        // Scene code may have shortened the lists since Play.
        if (i >= eventTimes.size() || i >= events.size()) {
            ++nextEvent_;
            continue;
        }
        if (eventTimes[i] > until) break;
        // Stepped before the call, so that a reset to zero by Play inside the event is not
        // disturbed.
        ++nextEvent_;
        const uint32_t play = playCount_;
        events[i].Invoke();
        if (playCount_ != play || !IsActiveAndEnabled()) return false;
    }
    return true;
}

}  // namespace gw
