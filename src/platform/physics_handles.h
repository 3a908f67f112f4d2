#pragma once

#include <cstdint>

namespace gw {

// A collider's or a rigid body's slot in the physics backend. Zero is null; the generation changes when a
// slot is reused, so a stale handle is refused rather than reaching another component. The two kinds are
// distinct types so that one can never be passed for the other.
struct ColliderHandle {
    uint32_t index = 0;
    uint32_t generation = 0;

    explicit operator bool() const { return index != 0; }
    bool operator==(const ColliderHandle&) const = default;
};

struct BodyHandle {
    uint32_t index = 0;
    uint32_t generation = 0;

    explicit operator bool() const { return index != 0; }
    bool operator==(const BodyHandle&) const = default;
};

}  // namespace gw
