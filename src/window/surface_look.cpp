/*
 * Picks a surface's colour, texture, repeat and lighting from its material, falling back to a
 * plain colour without one.
 */
#include "window/surface_look.h"

#include "platform/material.h"
#include "platform/scene_object.h"

namespace gw {

namespace {

Color LayerColor(const GameConfig& game, int layer) {
    // A game that names no "Ground" layer gets the wall colour everywhere.
    const auto ground = game.layers.find("Ground");
    return ground != game.layers.end() && ground->second == layer ? kGroundColor : kWallColor;
}

}  // namespace

SurfaceLook SurfaceLook::OfLevel(const LevelShape& shape, const GameConfig& game, SpriteTextures& textures) {
    if (!shape.material) return {LayerColor(game, shape.layer)};
    const LevelMaterial& material = *shape.material;
    // The material's own colour wins over this; failing that, a textured piece gets white and an
    // untextured one its layer's colour.
    const Color plain = material.texture ? Color::White() : LayerColor(game, shape.layer);
    return {material.color.value_or(plain), textures.Tiled(material.texture), material.scale, material.unlit};
}

SurfaceLook SurfaceLook::OfObject(const SceneObject& object, Color plain, SpriteTextures& textures) {
    const Material* material = object.Get<Material>();
    // A disabled material counts as none, its texture and scale included.
    if (material == nullptr || !material->IsActiveAndEnabled()) return {plain};
    return {material->color, textures.Tiled(material->texture), material->scale.metres, material->unlit};
}

}  // namespace gw
