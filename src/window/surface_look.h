#pragma once

#include <epoxy/gl.h>

#include "engine/files/game_config.h"
#include "engine/files/scene_contents.h"
#include "platform/math.h"
#include "window/sprite_textures.h"

namespace gw {

class SceneObject;

// The plain colours of what has no material: ground, walls and props.
constexpr Color kGroundColor{0.33f, 0.42f, 0.25f, 1};
constexpr Color kWallColor{0.62f, 0.58f, 0.52f, 1};
constexpr Color kPropColor{0.72f, 0.60f, 0.42f, 1};

// What a surface is drawn with: a colour and, when there is one, a texture repeated every `scale` metres.
struct SurfaceLook {
    Color color;
    GLuint texture = 0;
    Vec2 scale{1};
    bool unlit = false;

    // A level piece: its material, else the colour of its layer (green for the "Ground" layer, else grey).
    static SurfaceLook OfLevel(const LevelShape& shape, const GameConfig& game, SpriteTextures& textures);
    // An object's solid colliders: its enabled Material, else `plain`.
    static SurfaceLook OfObject(const SceneObject& object, Color plain, SpriteTextures& textures);
};

}  // namespace gw
