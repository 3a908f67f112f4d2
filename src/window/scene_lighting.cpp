/*
 * Builds one set of lights from two sources: the world's enabled Light components and the
 * atmosphere of the active scene.
 */
#include "window/scene_lighting.h"

#include <algorithm>

#include "engine/scenes/scene_system.h"
#include "platform/light.h"
#include "platform/world.h"

namespace gw {

SceneAtmosphere ActiveAtmosphere(const SceneSystem& scenes) {
    const SceneContents* active = scenes.Contents(scenes.ActiveSceneBuildIndex());
    return active != nullptr ? active->atmosphere : SceneAtmosphere{};
}

SceneLights SceneLightsOf(World& world, const SceneSystem& scenes, Vec3 eye) {
    SceneLights lights{world.GetLighting().AmbientColor()};
    for (const Light* light : world.FindAll<Light>()) {
        if (!light->IsActiveAndEnabled()) continue;
        const Color c = light->color;
        lights.points.push_back(
            {light->GetTransform().Position(), Vec3(c.r, c.g, c.b) * light->Intensity(), light->Range()});
    }
    // Lights are ranked by distance to the edge of their range, not to their position: one 10 away
    // with range 8 scores 2 and beats one 5 away with range 1, which scores 4. Ties keep the order
    // in which the lights were found.
    if (lights.points.size() > size_t(SceneLights::kMaxLights)) {
        const auto outside = [&](const SceneLights::Point& p) { return Distance(p.position, eye) - p.range; };
        std::stable_sort(lights.points.begin(), lights.points.end(),
                         [&](const auto& a, const auto& b) { return outside(a) < outside(b); });
        lights.points.resize(size_t(SceneLights::kMaxLights));
    }
    const SceneAtmosphere atmosphere = ActiveAtmosphere(scenes);
    if (atmosphere.sun) {
        const Color c = atmosphere.sun->color;
        lights.sun = SceneLights::Sun{atmosphere.sun->direction, Vec3(c.r, c.g, c.b)};
    }
    lights.fog = atmosphere.fog;
    lights.sky = atmosphere.sky;
    // This reads both the point lights and the sun, so it has to come after they are filled in.
    lights.fromAbove = lights.points.empty() && !lights.sun;
    return lights;
}

}  // namespace gw
