#pragma once

#include <cstdint>

namespace gw {

// Names one slot of a SlotTable: index 0 is null, and the generation changes each time the slot is
// freed, so a handle kept past its target's end is refused instead of reaching whatever took the slot.
// The tag makes the kinds distinct types (an object id is never taken for a collider's handle).
template <class Tag>
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;

    explicit operator bool() const { return index != 0; }
    bool operator==(const Handle&) const = default;
};

}  // namespace gw
