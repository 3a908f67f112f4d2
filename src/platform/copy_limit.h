#pragma once

#include <cstddef>
#include <string_view>

#include "platform/scene_object.h"
#include "platform/world.h"
#include "platform/world_service.h"

namespace gw {

// What the components that copy templates at run time (spawners, scatters) may add to a world in all:
// a limit per component would let a few of them, or spawners inside the copies of spawners, fill the
// memory. A copy that would take the world past kMaxParts live objects and components is not made, and
// the first refusal in a world is one warning.
class CopyLimit final : public WorldService {
  public:
    static constexpr size_t kMaxParts = 250000;

    // True when `world` has room for one copy of `original` and its children. `who` names the copier in
    // the warning.
    static bool Allows(World& world, const SceneObject& original, std::string_view who);

  private:
    bool warned_ = false;
};

}  // namespace gw
