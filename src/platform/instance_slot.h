#pragma once

#include <memory>

#include "platform/ref.h"
#include "platform/world.h"
#include "platform/world_service.h"

namespace gw {

// Where a component kind that exists once per world keeps its `Instance`: in the world, so that
// several worlds in one process each have their own.
template <class T>
class InstanceSlot final : public WorldService {
  public:
    static Ref<T>& Of(World& world) {
        InstanceSlot* slot = world.GetService<InstanceSlot>();
        if (slot == nullptr) slot = &world.AddService(std::make_unique<InstanceSlot>());
        return slot->instance_;
    }

  private:
    Ref<T> instance_;
};

}  // namespace gw
