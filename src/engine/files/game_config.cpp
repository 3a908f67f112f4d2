/*
 * Reads the game file into a GameConfig and answers lookups of its scenes and layers. Load reads
 * the text and hands it to Parse, which walks the root mapping and gathers problems in one list,
 * so that a single LoadError can report several of them. The order of the scene list is kept,
 * because a scene's position is the build index that BuildIndex returns and SceneFile takes.
 * Schema describes the same keys and limits for editors, so a change to what Parse accepts belongs
 * in both.
 */
#include "engine/files/game_config.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>
#include <unordered_set>

#include "engine/files/load_error.h"
#include "engine/files/yaml_text.h"

namespace gw {

namespace {

// Scene names become file names, so they are plain words.
constexpr size_t kMaxSceneName = 64;
// Dots, slashes and spaces are refused along with the empty name, so a name stays a single path
// component when SceneFile joins it to the folder.
bool PlainName(const std::string& name) {
    if (name.empty() || name.size() > kMaxSceneName) return false;
    for (char c : name) {
        // The cast matters for bytes above 127: where char is signed they are negative, and
        // isalnum is undefined for such values.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    }
    return true;
}

}  // namespace

// Only Load sets the folder. A config from Parse alone has an empty one, and its SceneFile paths
// are then relative.
GameConfig GameConfig::Load(const std::filesystem::path& file) {
    GameConfig config = Parse(ReadTextFile(file), file.string());
    config.folder = file.parent_path();
    return config;
}

GameConfig GameConfig::Parse(std::string_view text, const std::string& fileName) {
    GameConfig config;
    std::vector<std::string> errors;
    const YamlDocument doc = ParseYaml(text, fileName, errors);
    const YamlNode root = doc.Root();
    // With a defined root the reader's errors stay in the list and are thrown at the end together
    // with those found in the content.
    if (!root.IsDefined() && !errors.empty()) throw LoadError(std::move(errors));  // bad syntax
    auto error = [&](const YamlNode& at, const std::string& message) {
        errors.push_back(fmt::format("{}: {}", Where(fileName, at), message));
    };
    if (!root.IsMap()) {
        error(root, "the game file must be a mapping with name, layers and scenes");
        throw LoadError(std::move(errors));
    }
    for (const auto& entry : root) {
        const std::string key(entry.first.Scalar());
        const YamlNode& value = entry.second;
        if (key == "name") {
            if (value.IsScalar()) {
                config.name = value.Scalar();
            } else {
                error(value, "name: expected a string");
            }
        } else if (key == "layers") {
            if (!value.IsMap()) {
                error(value, "layers: expected a mapping of layer name to number 0..31");
                continue;
            }
            for (const auto& layer : value) {
                int number = -1;
                if (!ScalarAs(layer.second, number) || number < 0 || number > 31) {
                    error(layer.second,
                          fmt::format("layers: '{}' expected a number 0..31", layer.first.Scalar()));
                } else {
                    // Two layer names may share a number; nothing here requires the numbers to be
                    // distinct.
                    config.layers[std::string(layer.first.Scalar())] = number;
                }
            }
        } else if (key == "scenes") {
            if (!value.IsSequence()) {
                error(value, "scenes: expected a list of scene names");
                continue;
            }
            std::unordered_set<std::string> listed;  // a long list must not cost a search per name
            for (const auto& scene : value) {
                const std::string name(scene.Scalar());
                if (!PlainName(name)) {
                    error(scene, "scenes: expected a plain name (letters, digits, '_' and '-')");
                } else if (!listed.insert(name).second) {
                    // A second entry would have a build index that BuildIndex could not return,
                    // since it stops at the first match.
                    error(scene, fmt::format("scenes: '{}' is listed twice", name));
                } else {
                    config.scenes.push_back(name);
                }
            }
        } else {
            error(entry.first, fmt::format("unknown key '{}' (expected name, layers, scenes)", key));
        }
    }
    // Done after the loop, so a Default given in the file keeps its own number.
    if (!config.layers.contains("Default")) config.layers["Default"] = 0;
    if (!errors.empty()) throw LoadError(std::move(errors));
    return config;
}

SchemaJson GameConfig::Schema() {
    const SchemaJson layer =
        SchemaJson::Typed("integer").Set("minimum", SchemaJson::Int(0)).Set("maximum", SchemaJson::Int(31));
    // The pattern and length repeat PlainName's rule and must change with it.
    const SchemaJson scene = SchemaJson::Typed("string")
                                 .Set("pattern", SchemaJson::String("^[A-Za-z0-9_-]+$"))
                                 .Set("maxLength", SchemaJson::Int(kMaxSceneName));
    return SchemaJson::Mapping(
        SchemaJson::Object()
            .Set("name", SchemaJson::Typed("string", "the game's name"))
            .Set("layers", SchemaJson::Typed("object", "layer numbers by name; Default is 0 unless given")
                               .Set("additionalProperties", layer))
            .Set("scenes", SchemaJson::ArrayOf(scene)
                               .Set("uniqueItems", SchemaJson::Bool(true))
                               .Set("description",
                                    SchemaJson::String("in build order; each is scenes/NAME.scene.yaml"))));
}

// For the scenes [menu, yard], "yard" gives 1 and an unlisted name gives nullopt.
std::optional<int> GameConfig::BuildIndex(std::string_view scene) const {
    for (size_t i = 0; i < scenes.size(); ++i) {
        if (scenes[i] == scene) return int(i);
    }
    return std::nullopt;
}

std::optional<int> GameConfig::Layer(std::string_view name) const {
    auto it = layers.find(name);
    if (it == layers.end()) return std::nullopt;
    return it->second;
}

// An index outside the list throws std::out_of_range from at(); a negative one becomes a huge
// size_t and throws as well.
std::filesystem::path GameConfig::SceneFile(int buildIndex) const {
    return folder / "scenes" / (scenes.at(size_t(buildIndex)) + ".scene.yaml");
}

}  // namespace gw
