// Animation: controllers of named parameters and triggers (Animator) and clip players that fire timed
// events (AnimationPlayer), advanced once a frame by this system. A clip is a length and event times,
// not a pose: headless, the timing and the parameters are what the game sees.

#pragma once

#include <cstdint>
#include <vector>

#include "platform/animation_player.h"
#include "platform/animator.h"
#include "platform/ref.h"
#include "platform/world_service.h"

namespace gw {

class World;

// The animation phase: advances every enabled, active AnimationPlayer, then consumes every
// Animator's triggers, each in creation order, so triggers that player events set fire the same
// frame. Components join while enabled and active; a destroyed one is never touched.
class AnimationSystem final : public WorldService {
  public:
    explicit AnimationSystem(World& world) : world_(world) {}

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Add(AnimationPlayer& player);
    void Remove(AnimationPlayer& player);

    void Animate(float delta) override;

  private:
    // One member; the other ref stays empty. Sorted by order, which the component keeps for life.
    struct Entry {
        uint64_t order = 0;
        Ref<AnimationPlayer> player;
        Ref<Animator> animator;
    };

    void Add(uint64_t& order, const Entry& entry);
    void Remove(uint64_t order);
    Entry* FindEntry(uint64_t order);

    World& world_;
    std::vector<Entry> entries_;
    std::vector<Entry> pending_;  // joined while a pass runs; merged after it
    uint64_t nextOrder_ = 1;
    bool animating_ = false;
    bool holes_ = false;  // entries_ holds emptied ones
};

}  // namespace gw
