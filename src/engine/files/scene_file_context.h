#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/game_config.h"
#include "engine/files/schema_json.h"
#include "engine/files/yaml_node.h"
#include "platform/math.h"

namespace gw {

// What every reader of one scene file shares: the file's name, the game's layers, and the
// list of errors, each positioned as FILE:LINE:COL.
class SceneFileContext {
  public:
    SceneFileContext(std::string fileName, const GameConfig& game)
        : file_(std::move(fileName)), game_(game) {}

    void Error(const YamlNode& at, const std::string& message);
    // "WHAT: unknown key 'KEY' (expected EXPECTED)", at the key.
    void UnknownKey(const YamlNode& key, const std::string& what, std::string_view expected);
    std::optional<Vec3> Vector3(const YamlNode& node) const;
    std::optional<Color> ColorOf(const YamlNode& node) const;  // [r, g, b] or [r, g, b, a]
    // A file named relative to the game folder that stays inside it, also through symlinks; errors
    // otherwise, naming `what`.
    std::optional<std::filesystem::path> GameFile(const YamlNode& node, const std::string& what);
    std::optional<int> LayerOf(const YamlNode& node);  // a name of the game's or 0..31; errors otherwise
    static SchemaJson LayerSchema();                   // what LayerOf takes

    const std::string& File() const { return file_; }
    const GameConfig& Game() const { return game_; }
    std::vector<std::string>& Errors() { return errors_; }

  private:
    std::string file_;
    const GameConfig& game_;
    std::vector<std::string> errors_;
};

// The names of a table of keys, "a, b, c", for messages.
template <class Table>
std::string KeyNames(const Table& table) {
    std::string names;
    for (const auto& entry : table)
        names += (names.empty() ? "" : ", ") + std::string(entry.name);
    return names;
}

}  // namespace gw
