#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/sphere_collider.h"
#include "platform/subscriber_list.h"
#include "platform/transform.h"
#include "platform/type_info.h"

namespace gw {

class Collider;
class Physics;

// An NPC's perception: every 0.2 s of scaled time it lists the targets in its view cone with nothing in
// between, and with hearing on it also lists what enters a trigger volume with it, announcing each
// target to the behaviours through OnTargetsAcquired. Positions and directions are its own transform's.
class LineOfSight : public Component {
  public:
    static void Describe(TypeBuilder<LineOfSight>& t);

    // Subscribers: operations without arguments. They must not change visibleTargets.
    SubscriberList OnTargetsAcquired;

    bool showDebugLogs = false;
    float viewRadius = 0;
    float viewAngle = 0;  // full opening of the cone in degrees, 0..360
    LayerMask targetMask;
    LayerMask obstacleMask;
    bool useHearing = false;
    LayerMask hearingMask;
    LayerMask hearingObstacleMask;
    Ref<SphereCollider> hearingCollider;
    // May hold one transform more than once, and transforms destroyed since the last search.
    std::vector<Ref<Transform>> visibleTargets;

    // Entries whose objects still exist.
    size_t VisibleTargetCount() const;
    // The live entry nearest to this transform, the earlier one on a tie; empty when there is none.
    Transform* ClosestTarget() const;
    void AddTarget(Transform& target);
    Vec3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;
    float DstToTarget(Vec3 targetPos) const;
    Vec3 DirToTarget(Vec3 targetPos) const;  // unit; zero when the position is this one
    void MatchHearingMaskToTargetMask() { hearingMask = targetMask; }

  protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnTriggerEntered(Collider& other) override;

    void HearingCheck(Transform& target, bool eventOnly = false);
    void FindVisibleTargets();
    Routine FindTargetsWithDelay(float delay);

  private:
    // True when a ray toward the target, as long as the distance to it, hits something on `mask`.
    bool Blocked(Vec3 targetPos, LayerMask mask) const;

    Physics* physics_ = nullptr;       // the world's service, which outlives every component
    std::vector<Collider*> overlaps_;  // reused by every search
};

}  // namespace gw
