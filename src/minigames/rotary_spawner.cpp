/*
 * Builds its whole layout in OnFirstFrame, which works out each place from FrontPoint and hands it
 * to Spawn. A false from Spawn on the front or side copies ends the layout at once, so a reached
 * copy limit or a lost template leaves the later copies out. CopiesPerSide is asked once, before
 * either side loop, so both sides get the same number.
 */
#include "minigames/rotary_spawner.h"

#include <fmt/format.h>

#include "platform/copy_limit.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace gw {

void RotarySpawner::Describe(TypeBuilder<RotarySpawner>& t) {
    t.Field("thing", &RotarySpawner::thing);
    t.Field("distance", &RotarySpawner::distance);
    t.Field("incrementAngle", &RotarySpawner::incrementAngle).Above(0).Max(180);
    t.Field("maxAngle", &RotarySpawner::maxAngle);
    t.Field("spawnBackThing", &RotarySpawner::spawnBackThing);
}

void RotarySpawner::OnFirstFrame() {
    const Transform* original = thing.Get();
    if (original == nullptr) return;
    // Its copies would carry spawners of their own, each laying out more copies on its first frame.
    if (GetTransform().IsChildOf(*original)) {
        GetWorld().GetLog().Warning(fmt::format(
            "{} RotarySpawner cannot copy {}, which holds the spawner itself.", Name(), original->Name()));
        return;
    }
    if (!Spawn(FrontPoint(), "front thing")) return;
    // A step of 0 or less would never reach the maximum angle.
    if (incrementAngle > 0) {
        const int perSide = CopiesPerSide();
        for (int i = 1; i <= perSide; ++i) {
            if (!Spawn(RotatePointAroundPivot(FrontPoint(), GetTransform().Position(),
                                              {0, -incrementAngle * float(i), 0}),
                       "left thing " + std::to_string(i)))
                return;
        }
        for (int i = 1; i <= perSide; ++i) {
            if (!Spawn(RotatePointAroundPivot(FrontPoint(), GetTransform().Position(),
                                              {0, incrementAngle * float(i), 0}),
                       "right thing " + std::to_string(i)))
                return;
        }
    } else {
        GetWorld().GetLog().Warning(fmt::format(
            "{} RotarySpawner has an incrementAngle of {:g}, which must be above 0: no copies to the sides.",
            Name(), incrementAngle));
    }
    if (spawnBackThing) Spawn(GetTransform().Position() - GetTransform().Forward() * distance, "back thing");
}

// Needs an incrementAngle above 0, which the caller checks. A fraction of a step counts as one
// more: 90 / 15 gives 6 copies, the last at 90 degrees, while 100 / 15 gives 7, the last at 105. A
// maxAngle of 0 or less gives none.
int RotarySpawner::CopiesPerSide() const {
    int count = 0;
    while (float(count) < maxAngle / incrementAngle) {
        // Tested inside the loop, so a layout that wants exactly 360 copies ends without the
        // warning, while 90 / 0.1 stops here at 360.
        if (count == kMaxCopiesPerSide) {
            GetWorld().GetLog().Warning(
                fmt::format("{} RotarySpawner would make more than {} copies to each side (maxAngle {:g}, "
                            "incrementAngle {:g}): "
                            "it makes {}.",
                            Name(), kMaxCopiesPerSide, maxAngle, incrementAngle, kMaxCopiesPerSide));
            break;
        }
        ++count;
    }
    return count;
}

Vec3 RotarySpawner::FrontPoint() const {
    return GetTransform().Position() + GetTransform().Forward() * distance;
}

// Looks up the template and asks the copy limit again for each copy, since every copy made counts
// toward what the next may do.
bool RotarySpawner::Spawn(Vec3 position, std::string name) {
    const Transform* original = thing.Get();
    if (original == nullptr) return false;
    if (!CopyLimit::Allows(GetWorld(), original->GetObject(), Name() + " RotarySpawner")) return false;
    SceneObject& copy = GetWorld().Instantiate(original->GetObject(), &GetTransform());
    copy.SetName(std::move(name));
    copy.GetTransform().SetPosition(position);
    return true;
}

// Moves the pivot to the origin, turns the offset and moves it back, so the point keeps its
// distance from the pivot.
Vec3 RotarySpawner::RotatePointAroundPivot(Vec3 point, Vec3 pivot, Vec3 angles) {
    return pivot + Rotate(Euler(angles), point - pivot);
}

}  // namespace gw
