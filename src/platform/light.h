#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/type_info.h"

namespace gw {

// A point light at its object's position: it adds colour × intensity to what lies within its range,
// fading to nothing at the range's end. Headless, this is state that tests and the trace read.
class Light final : public Component {
  public:
    static void Describe(TypeBuilder<Light>& t);

    Color color = Color::White();

    float Intensity() const { return intensity_; }
    void SetIntensity(float intensity);  // 0 or more; NaN is 0
    float Range() const { return range_; }
    void SetRange(float range);  // world units, 0 or more; NaN is 0

  private:
    float intensity_ = 1;
    float range_ = 10;
};

}  // namespace gw
