/*
 * Hands out ids made of a slot index and a generation. Removing an object raises its slot's
 * generation, so old ids stop matching once the slot is reused.
 */
#include "platform/object_table.h"

namespace gw {

ObjectId ObjectTable::Add(Object* target) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.push_back({nullptr, 1});
    }
    slots_[index].target = target;
    return {index, slots_[index].generation};
}

void ObjectTable::Remove(ObjectId id) {
    // A stale id ends here, which also keeps one index from entering free_ twice.
    if (Resolve(id) == nullptr) return;
    Slot& slot = slots_[id.index];
    slot.target = nullptr;
    ++slot.generation;
    free_.push_back(id.index);
}

}  // namespace gw
