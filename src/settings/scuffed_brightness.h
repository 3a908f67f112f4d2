#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/type_info.h"

namespace gw {

// Scene brightness: the ambient light colour blended between a dark and a light colour.
class ScuffedBrightness : public Component {
  public:
    static void Describe(TypeBuilder<ScuffedBrightness>& t);

    void ChangeBrightnessLOL(float blendPercent);  // 0..1; outside, the nearer end

  private:
    Color darkColor = Color::Clear();
    Color lightColor = Color::Clear();
};

}  // namespace gw
