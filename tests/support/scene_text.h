#pragma once

#include <string_view>

#include "engine/files/game_config.h"
#include "engine/files/scene_loader.h"
#include "platform/world.h"

namespace gw {

// Loads a scene from text into the world, as a scene file would, for fields only scene data fills.
inline void LoadSceneText(World& world, std::string_view text) {
    static const GameConfig game =
        GameConfig::Parse("name: Test\nlayers: {Default: 0}\nscenes: [test]\n", "game.yaml");
    SceneLoader(world, game).Load(text, "test.scene.yaml", 1);
}

}  // namespace gw
