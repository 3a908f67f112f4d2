#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "behaviours/ai_behaviour.h"
#include "behaviours/ai_mace.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/routine.h"
#include "platform/sound_clip.h"
#include "platform/type_info.h"

namespace gw {

// Runs from whatever comes within fleeingSafeDistance: four times a second a fan of wall checks picks a
// point away from the threat for the navigator's marker. Fleeing time adds up over the NPC's life and
// ends in a call to the police.
class AIBehaviour_Flee : public AIBehaviour {
  public:
    static void Describe(TypeBuilder<AIBehaviour_Flee>& t);

    void OnTargetsAcquired() override;
    // The check points of the latest flee-point calculation, in the order they were made.
    const std::vector<Vec3>& WallCheckPoints() const { return WallChecks; }

    static constexpr float fleeLoopUpdatesPerSecond = 4;

    float fleeingSpeed = 10;
    float fleeingSafeDistance = 10;
    float fleeingSafeTime = 10;
    float wallCheckDistance = 10;
    float wallCheckAngle = 15;     // degrees between side checks [Limit: 0.01 to 180]
    float maxWallCheckAngle = 90;  // the fan reaches the first multiple of the step at or past this
    LayerMask wallLayerMask;
    Vec3 raycastOffset{0};
    float maceDistance = 4;
    int fleeTimeBeforeCall = 60;
    std::shared_ptr<const SoundClip> targetSpottedSound;
    std::shared_ptr<const SoundClip> fleeingLoop;
    std::shared_ptr<const SoundClip> callingLoop;

  protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    virtual Routine UseMace();
    virtual void MakeTheCall();

    void StopFleeing();
    Routine FleeLoop();
    Vec3 CalculateFleePoint(Vec3 fleeFrom);
    std::optional<RaycastHit> WallCheckRaycast(Vec3 rayOrigin, Vec3 direction, float castDistance,
                                               Color debugColor, bool addToList);
    static Vec3 RotatePointAroundPivot(Vec3 point, Vec3 pivot, Vec3 angles);
    Vec3 CurrentFurthestWallCheck(Vec3 furthestFrom) const;

    RoutineHandle currentFleeLoop;
    Ref<Transform> targetToFleeFrom;
    float currentFleeingTimer = 0;
    bool fleeing = false;
    bool forgetting = false;
    Ref<AIMace> mace;
    RoutineHandle currentUseMace;
    float currentPoliceTimer = 0;

  private:
    // How many side steps the fan makes, each to both sides.
    int SideSteps();

    std::vector<Vec3> WallChecks;
    const Physics* physics_ = nullptr;  // the world's service, which outlives every component
    Vec3 lastThreatPosition_{0};        // where a threat destroyed during the flight was last seen
    bool warnedAngle_ = false;
};

}  // namespace gw
