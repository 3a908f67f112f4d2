/*
 * Refuses a copy that would take the world's live objects and components above kMaxParts, and logs
 * only the first refusal, remembering that in a service added to the world when it is first
 * needed.
 */
#include "platform/copy_limit.h"

#include <fmt/format.h>

#include <memory>
#include <vector>

#include "platform/log.h"

namespace gw {

bool CopyLimit::Allows(World& world, const SceneObject& original, std::string_view who) {
    const std::vector<Component*> components = original.GetAllInChildren<Component>(true);
    // The number of transforms serves as the number of objects.
    const size_t objects = original.GetAllInChildren<Transform>(true).size();
    const size_t parts = objects + components.size();
    // Landing exactly on kMaxParts is still allowed.
    if (world.Objects().LiveCount() + parts <= kMaxParts) return true;
    CopyLimit* limit = world.GetService<CopyLimit>();
    if (limit == nullptr) limit = &world.AddService(std::make_unique<CopyLimit>());
    if (!limit->warned_) {
        limit->warned_ = true;
        world.GetLog().Warning(
            fmt::format("{} makes no more copies of {}: the world holds {} objects and "
                        "components, and copies may take it to at most {}.",
                        who, original.Name(), world.Objects().LiveCount(), kMaxParts));
    }
    return false;
}

}  // namespace gw
