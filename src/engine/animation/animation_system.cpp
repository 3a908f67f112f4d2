/*
 * Keeps players and animators in one list sorted by a number each component receives when first
 * added, and runs them once a frame, players before animators. During the pass the list keeps its
 * length: newcomers wait in pending_ and leavers only have their entry emptied. The end of Animate
 * removes the holes and merges the newcomers.
 */
#include "engine/animation/animation_system.h"

#include <algorithm>

#include "platform/world.h"

namespace gw {

namespace {
bool Before(const auto& a, const auto& b) {
    return a.order < b.order;
}
}  // namespace

void AnimationSystem::Add(Animator& animator) {
    Entry entry;
    entry.animator = Ref<Animator>(animator);
    Add(animator.animationOrder_, entry);
}

void AnimationSystem::Remove(Animator& animator) {
    Remove(animator.animationOrder_);
}

void AnimationSystem::Add(AnimationPlayer& player) {
    Entry entry;
    entry.player = Ref<AnimationPlayer>(player);
    Add(player.animationOrder_, entry);
}

void AnimationSystem::Remove(AnimationPlayer& player) {
    Remove(player.animationOrder_);
}

// The order is handed out on a component's first arrival and kept, so one that is switched off
// and on again takes its old place.
void AnimationSystem::Add(uint64_t& order, const Entry& entry) {
    // Zero means never added. The reference leads into the component itself, so the number given
    // here stays with it.
    if (order == 0) order = nextOrder_++;
    Entry placed = entry;
    placed.order = order;
    // A match is either a repeated Add or a hole left earlier in this pass. Filling it in place
    // needs no insertion, so it is allowed even while animating.
    if (Entry* existing = FindEntry(order)) {
        *existing = placed;
        return;
    }
    for (Entry& waiting : pending_) {
        if (waiting.order == order) {
            waiting = placed;
            return;
        }
    }
    if (animating_) {
        pending_.push_back(placed);
    } else {
        // A component with order 2 that returns to a list holding 1 and 3 goes between them, which
        // keeps the binary searches valid.
        entries_.insert(std::upper_bound(entries_.begin(), entries_.end(), placed, Before<Entry, Entry>),
                        placed);
    }
}

void AnimationSystem::Remove(uint64_t order) {
    if (order == 0) return;
    if (Entry* entry = FindEntry(order)) {
        if (animating_) {  // the pass is walking entries_: leave a hole for after it
            entry->player = {};
            entry->animator = {};
            holes_ = true;
        } else {
            entries_.erase(entries_.begin() + (entry - entries_.data()));
        }
    }
    // A component that joined and left within one pass may be only in pending_, and would
    // otherwise be merged afterwards.
    std::erase_if(pending_, [order](const Entry& e) { return e.order == order; });
}

AnimationSystem::Entry* AnimationSystem::FindEntry(uint64_t order) {
    Entry key;
    key.order = order;
    auto it = std::lower_bound(entries_.begin(), entries_.end(), key, Before<Entry, Entry>);
    // lower_bound may stop at a higher order when the wanted one is absent, hence the equality
    // test.
    return it != entries_.end() && it->order == order ? &*it : nullptr;
}

void AnimationSystem::Animate(float delta) {
    animating_ = true;
    // By index over a list that does not grow during the pass: events may add, remove or destroy.
    for (size_t i = 0; i < entries_.size(); ++i) {
        AnimationPlayer* player = entries_[i].player.Get();
        if (player != nullptr && player->IsActiveAndEnabled()) player->Advance(delta);
    }
    const float now = world_.GetTime().now;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Animator* animator = entries_[i].animator.Get();
        if (animator != nullptr && animator->IsActiveAndEnabled()) animator->ConsumeTriggers(now);
    }
    animating_ = false;

    if (holes_) {
        // A hole that was filled again during the pass has a ref once more and stays.
        std::erase_if(entries_, [](const Entry& e) { return e.player == nullptr && e.animator == nullptr; });
        holes_ = false;
    }
    // Newcomers wait in order of arrival, not by number, so each one needs its own sorted
    // insertion.
    for (const Entry& joined : pending_) {
        entries_.insert(std::upper_bound(entries_.begin(), entries_.end(), joined, Before<Entry, Entry>),
                        joined);
    }
    pending_.clear();
}

}  // namespace gw
