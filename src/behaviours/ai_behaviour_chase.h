#pragma once

#include <memory>

#include "behaviours/ai_behaviour.h"
#include "platform/narrative_block_ref.h"
#include "platform/sound_clip.h"
#include "platform/type_info.h"

namespace gw {

// Chases what the NPC sees: a pause and a reaction on a first sighting, then a run at the closest
// target for as long as it keeps being seen, and back to the special behaviour once forgotten.
class AIBehaviour_Chase : public AIBehaviour {
  public:
    static void Describe(TypeBuilder<AIBehaviour_Chase>& t);

    void OnTargetsAcquired() override;

  protected:
    virtual void TargetSpotted();  // its virtual slot comes before StopChasing's

  public:
    virtual void StopChasing();

    float agentSpeedOverride = -1;  // the speed for chasing the player; negative: none
    float delayOnTargetSpotted = 0;
    bool animationOnTargetSpotted = false;
    float targetSpottedCooldown = 10;
    float forgetTargetTime = 10;
    float delayAfterForget = 3;
    NarrativeBlockRef anger;
    NarrativeBlockRef scare;
    NarrativeBlockRef idle;

  protected:
    void OnCreate() override;
    void OnFrame() override;

    bool chasing = false;
    float currentDelayOnTargetSpottedTimer = 0;
    float currentTargetSpottedCooldownTimer = 0;
    bool targetSpottedEffectsAllowed = true;
    float currentForgetTargetTimer = 0;
    float currentDelayAfterForgetTimer = 0;
    bool delayingAfterForgetting = false;
    std::shared_ptr<const SoundClip> targetSpottedSound;
    std::shared_ptr<const SoundClip> chasingLoop;
};

}  // namespace gw
