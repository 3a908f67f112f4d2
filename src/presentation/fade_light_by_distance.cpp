/*
 * Dims and brightens a list of lights in an endless routine. OnFirstFrame finds the player and
 * starts FadeLights only when there is one. Each pass measures the distance, turns it into a
 * fraction with AdjustedProximityValue and gives all lights that still exist the same intensity.
 */
#include "presentation/fade_light_by_distance.h"

#include "platform/world.h"

namespace gw {

void FadeLightByDistance::Describe(TypeBuilder<FadeLightByDistance>& t) {
    t.Field("lightsToFade", &FadeLightByDistance::lightsToFade);
    t.Field("brightnessMinMax", &FadeLightByDistance::brightnessMinMax);
    t.Field("playerProximityMinMax", &FadeLightByDistance::playerProximityMinMax);
}

void FadeLightByDistance::OnFirstFrame() {
    player = GetWorld().FindWithTag("Player");
    if (!player) {
        GetWorld().GetLog().Warning(
            Name() + " has no object tagged \"Player\" to measure; its lights stay as they are");
        return;
    }
    StartRoutine(FadeLights());
}

float FadeLightByDistance::AdjustedProximityValue(float proximityValue) const {
    const float near = playerProximityMinMax.x, far = playerProximityMinMax.y;
    // Equal distances would divide by zero below.
    if (near == far) return proximityValue < near ? 0.0f : 1.0f;
    // With near 2 and far 10, a distance of 4 gives 0.25.
    return (proximityValue - near) / (far - near);
}

Routine FadeLightByDistance::FadeLights() {
    while (true) {
        // Once the player reference is empty, passes change nothing and the lights keep their last
        // intensity.
        if (const SceneObject* target = player.Get()) {
            float d = Distance(GetTransform().Position(), target->GetTransform().Position());
            // Clamped only where there is a range to clamp to: equal distances step on the true distance.
            if (playerProximityMinMax.x != playerProximityMinMax.y)
                d = Clamp(d, playerProximityMinMax.x, playerProximityMinMax.y);
            // The brightest value comes first because the fraction grows with distance: for
            // intensities 0 to 1, a fraction of 0.25 gives 0.75.
            const float intensity = Lerp(brightnessMinMax.y, brightnessMinMax.x, AdjustedProximityValue(d));
            for (const Ref<Light>& light : lightsToFade) {
                if (Light* l = light.Get()) l->SetIntensity(intensity);
            }
        }
        // Waits even without a player, or the loop would spin without ever yielding.
        co_await Wait::Seconds(timeBetweenChecks);
    }
}

}  // namespace gw
