#pragma once

#include "platform/component.h"
#include "platform/type_info.h"

namespace gw {

// A screen effect blended over the view by its weight: 0 leaves the picture alone, 1 applies the
// effect fully. Headless, the weight is state that tests read; a window applies it.
class PostProcessVolume final : public Component {
  public:
    static void Describe(TypeBuilder<PostProcessVolume>& t);

    float Weight() const { return weight_; }
    void SetWeight(float weight);  // clamped to 0..1; NaN is 0

  private:
    float weight_ = 1;
};

}  // namespace gw
