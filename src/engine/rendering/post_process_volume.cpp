/*
 * Registers a volume's weight and keeps it between 0 and 1.
 */
#include "platform/post_process_volume.h"

#include <algorithm>
#include <cmath>

namespace gw {

void PostProcessVolume::Describe(TypeBuilder<PostProcessVolume>& t) {
    t.Property("weight", &PostProcessVolume::Weight, &PostProcessVolume::SetWeight);
}

void PostProcessVolume::SetWeight(float weight) {
    // NaN is handled first, because std::clamp cannot order it.
    weight_ = std::isnan(weight) ? 0.0f : std::clamp(weight, 0.0f, 1.0f);
}

}  // namespace gw
