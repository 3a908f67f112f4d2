#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/schema_json.h"

namespace gw {

// game/game.yaml: the game's name, its layers and its scenes in build order.
//
//   name: Grimwalk
//   layers: {Default: 0, Player: 8, Hearing: 9}
//   scenes: [menu, yard]          # build index 0, 1, ...; each is scenes/NAME.scene.yaml
struct GameConfig {
    std::string name;
    std::map<std::string, int, std::less<>> layers;
    std::vector<std::string> scenes;
    std::filesystem::path folder;  // where game.yaml is; scene files and assets are found from here

    static GameConfig Load(const std::filesystem::path& file);  // throws LoadError
    static GameConfig Parse(std::string_view text, const std::string& fileName);
    static SchemaJson Schema();  // what Parse takes, for editors

    std::optional<int> BuildIndex(std::string_view scene) const;
    std::optional<int> Layer(std::string_view name) const;
    // Only listed names have a file: a name never becomes a path by itself.
    std::filesystem::path SceneFile(int buildIndex) const;
};

}  // namespace gw
