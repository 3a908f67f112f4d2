#include "engine/files/scene_file_context.h"

#include <fmt/format.h>

#include "engine/files/yaml_text.h"

namespace gw {

void SceneFileContext::Error(const YamlNode& at, const std::string& message) {
    errors_.push_back(fmt::format("{}: {}", Where(file_, at), message));
}

std::optional<Vec3> SceneFileContext::Vector3(const YamlNode& node) const {
    Vec3 v;
    if (!node.IsSequence() || node.size() != 3) return std::nullopt;
    for (size_t i = 0; i < 3; ++i) {
        if (!ScalarAs(node[i], v[int(i)])) return std::nullopt;
    }
    return v;
}

std::optional<int> SceneFileContext::LayerOf(const YamlNode& node) {
    int number = 0;
    if (ScalarAs(node, number)) {
        if (number >= 0 && number <= 31) return number;
    } else if (node.IsScalar()) {
        if (std::optional<int> layer = game_.Layer(node.Scalar())) return layer;
    }
    std::string known;
    for (const auto& [name, n] : game_.layers)
        known += (known.empty() ? "" : ", ") + name;
    Error(node, fmt::format("unknown layer '{}' (known: {})", node.IsScalar() ? node.Scalar() : "?", known));
    return std::nullopt;
}

SchemaJson SceneFileContext::LayerSchema() {
    return SchemaJson::Object()
        .Set("type", SchemaJson::Strings({"string", "integer"}))
        .Set("minimum", SchemaJson::Int(0))
        .Set("maximum", SchemaJson::Int(31))
        .Set("default", SchemaJson::Int(0))
        .Set("description", SchemaJson::String("a layer of the game file, by name or number"));
}

}  // namespace gw
