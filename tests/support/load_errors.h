#pragma once

#include <string>
#include <vector>

#include "engine/files/game_config.h"
#include "engine/files/load_error.h"
#include "engine/files/scene_loader.h"
#include "platform/world.h"

namespace gw {

// Loads a scene text as "s.yaml" at build index 1: the errors it reports, none when it loads.
inline std::vector<std::string> LoadErrors(World& world, const GameConfig& game, const std::string& text) {
    try {
        SceneLoader(world, game).Load(text, "s.yaml", 1);
    } catch (const LoadError& e) {
        return e.Errors();
    }
    return {};
}

}  // namespace gw
