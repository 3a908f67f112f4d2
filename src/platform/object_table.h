#pragma once

#include <cstdint>
#include <vector>

#include "platform/object.h"

namespace gw {

// The slots that ids resolve through. Owned by a World; references read it inline.
class ObjectTable {
  public:
    ObjectTable() { slots_.push_back({}); }  // slot 0 stays null

    Object* Resolve(ObjectId id) const {
        if (id.index == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[id.index];
        return slot.generation == id.generation ? slot.target : nullptr;
    }

    ObjectId Add(Object* target);
    void Remove(ObjectId id);
    size_t LiveCount() const { return slots_.size() - 1 - free_.size(); }

  private:
    struct Slot {
        Object* target = nullptr;
        uint32_t generation = 0;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

}  // namespace gw
