#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/light.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/scene_object.h"
#include "platform/type_info.h"

namespace gw {

// Sets the intensity of lights from the player's distance to this object, every 0.15 s of scaled time:
// brightest at or inside the near distance, dimmest at or beyond the far one, linear between.
class FadeLightByDistance : public Component {
  public:
    static void Describe(TypeBuilder<FadeLightByDistance>& t);

    static constexpr float timeBetweenChecks = 0.15f;

    void OnFirstFrame() override;

  private:
    Routine FadeLights();
    // Where d lies from the near distance (0) to the far one (1). Equal distances make a step there:
    // 0 inside, 1 from that distance on.
    float AdjustedProximityValue(float proximityValue) const;

    std::vector<Ref<Light>> lightsToFade;
    Vec2 brightnessMinMax{0, 1};       // dimmest, brightest intensity
    Vec2 playerProximityMinMax{0, 1};  // near, far distance in world units
    Ref<SceneObject> player;
};

}  // namespace gw
