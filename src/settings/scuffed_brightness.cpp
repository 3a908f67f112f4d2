/*
 * Turns one number into the world's ambient light by blending the two colour fields: 0 gives the
 * dark colour, 1 the light one, and 0.25 lies a quarter of the way.
 */
#include "settings/scuffed_brightness.h"

#include "platform/world.h"

namespace gw {

void ScuffedBrightness::Describe(TypeBuilder<ScuffedBrightness>& t) {
    t.Field("darkColor", &ScuffedBrightness::darkColor);
    t.Field("lightColor", &ScuffedBrightness::lightColor);
    t.Op("ChangeBrightnessLOL", &ScuffedBrightness::ChangeBrightnessLOL, {Arg("blendPercent")});
}

void ScuffedBrightness::ChangeBrightnessLOL(float blendPercent) {
    GetWorld().GetLighting().SetAmbientColor(Lerp(darkColor, lightColor, blendPercent));
}

}  // namespace gw
