#pragma once

#include "engine/files/scene_contents.h"
#include "window/batch_renderer.h"

namespace gw {

class SceneSystem;
class World;

// The active scene's sky, fog and sun; the defaults while no scene is active.
SceneAtmosphere ActiveAtmosphere(const SceneSystem& scenes);

// What the view lights a frame with: the world's ambient colour (game code changes it, as the brightness
// setting does), its active lights, and the active scene's sun, fog and sky. A scene that places neither
// lights nor a sun gets a soft light from above. Past the shader's kMaxLights, the lights whose reach
// comes nearest the eye are kept.
SceneLights SceneLightsOf(World& world, const SceneSystem& scenes, Vec3 eye);

}  // namespace gw
