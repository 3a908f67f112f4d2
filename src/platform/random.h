#pragma once

#include <cstdint>
#include <random>

#include "platform/math.h"

namespace gw {

// Seedable and the same on every platform: the mapping from raw numbers to
// ranges is ours, not the standard library's distributions.
class Random {
  public:
    explicit Random(uint32_t seed = 1) : seed_(seed), engine_(seed) {}

    void Seed(uint32_t seed) {
        seed_ = seed;
        engine_.seed(seed);
    }
    // The sequence from its seed again. Every scene load does this, so that a level draws the same
    // numbers (its code, its wanderers' walks) however the player reached it.
    void Restart() { engine_.seed(seed_); }
    int Range(int min, int max);        // [min, max); min when max <= min
    float Range(float min, float max);  // [min, max]
    float Value() { return Range(0.0f, 1.0f); }
    Vec3 InsideUnitSphere();

  private:
    uint32_t seed_;
    std::mt19937 engine_;
};

}  // namespace gw
