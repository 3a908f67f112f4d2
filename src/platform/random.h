#pragma once

#include <cstdint>
#include <random>

#include "platform/math.h"

namespace gw {

// Seedable and the same on every platform: the mapping from raw numbers to
// ranges is ours, not the standard library's distributions.
class Random {
  public:
    explicit Random(uint32_t seed = 1) : engine_(seed) {}

    void Seed(uint32_t seed) { engine_.seed(seed); }
    int Range(int min, int max);        // [min, max); min when max <= min
    float Range(float min, float max);  // [min, max]
    float Value() { return Range(0.0f, 1.0f); }
    Vec3 InsideUnitSphere();

  private:
    std::mt19937 engine_;
};

}  // namespace gw
