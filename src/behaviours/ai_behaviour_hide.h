#pragma once

#include <memory>
#include <vector>

#include "behaviours/ai_behaviour.h"
#include "behaviours/ai_mace.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "platform/sound_clip.h"
#include "platform/type_info.h"

namespace gw {

// Runs to a random hiding spot (never the one nearest the threat) on any sighting, hides there looking
// around for a while and calms down; every hidesBeforeCall-th hide ends in a call to the police.
class AIBehaviour_Hide : public AIBehaviour {
  public:
    static void Describe(TypeBuilder<AIBehaviour_Hide>& t);

    void OnTargetsAcquired() override;

    float fleeingSpeed = 10;
    std::vector<Ref<Transform>> hidingSpots;  // reordered at run time
    Vec2 hideTimeMinMax{10, 10};
    Vec2 hidingTurnWaitTimeMinMax{1, 1};
    Ref<AIMace> mace;
    float maceDistance = 4;
    int hidesBeforeCall = 3;
    std::shared_ptr<const SoundClip> targetSpottedSound;
    std::shared_ptr<const SoundClip> fleeingLoop;
    std::shared_ptr<const SoundClip> hidingLoop;
    std::shared_ptr<const SoundClip> callingLoop;

  protected:
    void OnCreate() override;
    virtual void RunToRandomHidingSpot();
    virtual void OnHidingSpotReached();
    virtual void MakeTheCall();
    virtual Routine WaitUntilHidingSpotReached(Vec3 hidingSpot);
    virtual Routine HideAndWatch(float hideTime);
    virtual Routine UseMace();

    Ref<Transform> targetToFleeFrom;
    RoutineHandle currentWaitUntilHidingSpotReached;
    RoutineHandle currentHideAndWatch;
    RoutineHandle currentUseMace;

  private:
    // Drops destroyed spots; false when none is left.
    bool KeepLiveSpots();
    // Back to the special behaviour, no longer scared, the calm loop unless the call's is playing.
    void CalmDown();

    float borkenLoopBreakoutTime = 5;
    float currentBorkenLoopTimer = 0;
    // Runs in progress on the stack: an arrival found at once starts the next run inside the call
    // that started the first, and this bounds how deep that goes.
    int runDepth_ = 0;
};

}  // namespace gw
