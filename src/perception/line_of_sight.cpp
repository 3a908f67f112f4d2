/*
 * Finds targets by sight in a repeating routine and by hearing through trigger entries, gathering
 * both in visibleTargets. Each round empties the list, refills it from a sphere overlap narrowed
 * by angle and a ray, then, with hearing on, announces again the listed targets inside the hearing
 * radius. A target heard between rounds stays listed only until the next search clears it.
 * Subscribers run in the middle of these steps, so the loops allow for objects destroyed under
 * them.
 */
#include "perception/line_of_sight.h"

#include <cmath>
#include <string>

#include "platform/collider.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace gw {

namespace {
constexpr float kSearchDelay = 0.2f;
constexpr size_t kReservedTargets = 16;
}  // namespace

void LineOfSight::Describe(TypeBuilder<LineOfSight>& t) {
    t.Traced();  // watchers without a navigator show in run traces too
    t.Group("Debug");
    t.Field("showDebugLogs", &LineOfSight::showDebugLogs);
    t.Group("Line of Sight");
    t.Field("viewRadius", &LineOfSight::viewRadius);
    t.Field("viewAngle", &LineOfSight::viewAngle).Range(0, 360);
    t.Field("targetMask", &LineOfSight::targetMask);
    t.Field("obstacleMask", &LineOfSight::obstacleMask);
    t.Group("Hearing");
    t.Field("useHearing", &LineOfSight::useHearing)
        .Description(
            "If enabled, the script will detect any targets that enter a connected trigger collider "
            "regardless of whether or not they are in Line of Sight. (Requires a trigger collider. "
            "Sphere recommended.)");
    t.Field("hearingMask", &LineOfSight::hearingMask)
        .Description("If hearing is enabled, the agent only be able to hear things on these layers.");
    t.Field("hearingObstacleMask", &LineOfSight::hearingObstacleMask)
        .Description(
            "If hearing is enabled, the agent will not be able to hear through objects on these layers.");
    t.Op("MatchHearingMaskToTargetMask", &LineOfSight::MatchHearingMaskToTargetMask);
}

void LineOfSight::OnCreate() {
    hearingCollider = Get<SphereCollider>();
    physics_ = GetWorld().GetService<Physics>();
    // Room for a crowded view from the start, so searches do not allocate as crowds first gather.
    visibleTargets.reserve(kReservedTargets);
    overlaps_.reserve(kReservedTargets);
}

void LineOfSight::OnFirstFrame() {
    StartRoutine(FindTargetsWithDelay(kSearchDelay));
}

Routine LineOfSight::FindTargetsWithDelay(float delay) {
    for (;;) {
        // Waiting comes first, so the first search runs one delay after the routine starts, not at
        // once.
        co_await Wait::Seconds(delay);
        FindVisibleTargets();
        if (!useHearing) continue;
        // By index, against the count at the start: announcements must not change the list, and
        // a subscriber that breaks that rule must not make this loop run off its end.
        const size_t count = visibleTargets.size();
        for (size_t i = 0; i < count && i < visibleTargets.size(); ++i) {
            Transform* target = visibleTargets[i].Get();
            const SphereCollider* volume = hearingCollider.Get();
            if (target == nullptr || volume == nullptr) continue;
            // The target is already listed, so only the event is raised; adding it would make a
            // duplicate. A target both seen and within the radius is therefore announced twice in
            // a round, unless something on hearingObstacleMask blocks the second.
            if (DstToTarget(target->Position()) <= volume->Radius()) HearingCheck(*target, true);
        }
    }
}

void LineOfSight::FindVisibleTargets() {
    // Cleared before the physics check, so a world without physics leaves an empty list rather
    // than stale targets.
    visibleTargets.clear();
    if (physics_ == nullptr) return;
    const Transform& self = GetTransform();
    const Vec3 origin = self.Position();
    const Vec3 forward = self.Forward();
    physics_->OverlapSphere(origin, viewRadius, targetMask, overlaps_);
    for (size_t i = 0; i < overlaps_.size(); ++i) {
        // A subscriber of an earlier find may have destroyed this collider's object.
        Collider* collider = Ref<Collider>(overlaps_[i]).Get();
        if (collider == nullptr) continue;
        Transform& target = collider->GetTransform();
        const Vec3 targetPos = target.Position();
        // viewAngle is the full opening, so half of it is the limit to either side: 90 accepts
        // directions less than 45 degrees off forward, and 0 accepts none. The negated comparison
        // also rejects an angle that is not a number.
        if (!(Angle(forward, DirToTarget(targetPos)) < viewAngle * 0.5f)) continue;
        if (!Blocked(targetPos, obstacleMask)) AddTarget(target);
    }
}

bool LineOfSight::Blocked(Vec3 targetPos, LayerMask mask) const {
    const float distance = DstToTarget(targetPos);
    // Nothing can stand between two points that coincide, and a ray needs a direction.
    if (!(distance > 0)) return false;
    // The ray ends at the target's position, so an obstacle behind the target does not hide it.
    // Without physics nothing counts as blocking.
    return physics_ != nullptr &&
           physics_->Raycast(GetTransform().Position(), DirToTarget(targetPos), distance, mask).has_value();
}

void LineOfSight::OnTriggerEntered(Collider& other) {
    if (!useHearing) return;
    // Neither targetMask nor the view cone is consulted here, so something heard may be on a layer
    // that sight ignores.
    if (hearingMask.Contains(other.GetObject().Layer())) HearingCheck(other.GetTransform(), false);
}

void LineOfSight::HearingCheck(Transform& target, bool eventOnly) {
    // Applies to both modes, so a target in plain sight is not announced a second time when a
    // sound obstacle stands between.
    if (Blocked(target.Position(), hearingObstacleMask)) return;
    if (!eventOnly) {
        AddTarget(target);
        return;
    }
    if (showDebugLogs)
        GetWorld().GetLog().Info(Name() + " refreshed acquisition of target " + target.Name() + "!");
    OnTargetsAcquired.Raise();
}

void LineOfSight::AddTarget(Transform& target) {
    // Listed before the event is raised, so subscribers already find the target in visibleTargets.
    // Nothing looks for an existing entry, which is how one transform can appear twice.
    visibleTargets.emplace_back(target);
    if (showDebugLogs) GetWorld().GetLog().Info(Name() + " spotted target " + target.Name() + "!");
    OnTargetsAcquired.Raise();
}

size_t LineOfSight::VisibleTargetCount() const {
    size_t count = 0;
    for (const Ref<Transform>& entry : visibleTargets)
        count += entry ? 1 : 0;
    return count;
}

Transform* LineOfSight::ClosestTarget() const {
    Transform* best = nullptr;
    float bestDistance = 0;
    for (const Ref<Transform>& entry : visibleTargets) {
        Transform* target = entry.Get();
        if (target == nullptr) continue;
        const float distance = DstToTarget(target->Position());
        // The null test lets the first live entry set the distance; compared with the initial 0,
        // no target could ever be nearer.
        if (best == nullptr || distance < bestDistance) {
            best = target;
            bestDistance = distance;
        }
    }
    return best;
}

Vec3 LineOfSight::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
    // A local angle is turned by the object's yaw: with a yaw of 90, a local 0 becomes 90 and
    // gives roughly (1, 0, 0). Angles run from +z towards +x, and the result stays level whatever
    // the pitch.
    if (!angleIsGlobal) angleInDegrees += GetTransform().EulerAngles().y;
    const float radians = angleInDegrees * kDeg2Rad;
    return {std::sin(radians), 0, std::cos(radians)};
}

float LineOfSight::DstToTarget(Vec3 targetPos) const {
    return Distance(GetTransform().Position(), targetPos);
}

Vec3 LineOfSight::DirToTarget(Vec3 targetPos) const {
    const Vec3 offset = targetPos - GetTransform().Position();
    const float length = Length(offset);
    // A zero offset has no direction, and dividing by its length would give components that are
    // not numbers.
    return length > 0 ? offset / length : Vec3(0);
}

}  // namespace gw
