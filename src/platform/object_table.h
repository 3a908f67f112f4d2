#pragma once

#include <cstddef>

#include "platform/object.h"
#include "platform/slot_table.h"

namespace gw {

// The slots that ids resolve through. Owned by a World; references read it inline.
class ObjectTable {
  public:
    Object* Resolve(ObjectId id) const {
        Object* const* target = slots_.Find(id);
        return target != nullptr ? *target : nullptr;
    }

    ObjectId Add(Object* target) { return slots_.Add(target); }
    void Remove(ObjectId id) { slots_.Remove(id); }
    size_t LiveCount() const { return slots_.LiveCount(); }

  private:
    SlotTable<Object*, ObjectTag> slots_;
};

}  // namespace gw
