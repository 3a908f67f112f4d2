/*
 * Turns YAML nodes into vectors, colours, file paths and layer numbers for the section readers,
 * and collects their errors with the place in the file. Errors are appended to a list instead of
 * thrown, so reading can go on after a fault. Vector3 and ColorOf report nothing and leave the
 * message to the caller, while GameFile and LayerOf record their own before returning none.
 */
#include "engine/files/scene_file_context.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/files/yaml_text.h"

namespace gw {

void SceneFileContext::Error(const YamlNode& at, const std::string& message) {
    errors_.push_back(fmt::format("{}: {}", Where(file_, at), message));
}

void SceneFileContext::UnknownKey(const YamlNode& key, const std::string& what, std::string_view expected) {
    Error(key, fmt::format("{}: unknown key '{}' (expected {})", what, key.Scalar(), expected));
}

std::optional<Vec3> SceneFileContext::Vector3(const YamlNode& node) const {
    Vec3 v;
    if (!node.IsSequence() || node.size() != 3) return std::nullopt;
    for (size_t i = 0; i < 3; ++i) {
        if (!ScalarAs(node[i], v[int(i)])) return std::nullopt;
    }
    return v;
}

std::optional<Color> SceneFileContext::ColorOf(const YamlNode& node) const {
    Color c;
    // Lets one loop fill the channels in list order; with three numbers, c.a keeps the value Color
    // starts with.
    float* parts[] = {&c.r, &c.g, &c.b, &c.a};
    if (!node.IsSequence() || node.size() < 3 || node.size() > 4) return std::nullopt;
    for (size_t i = 0; i < node.size(); ++i) {
        if (!ScalarAs(node[i], *parts[i])) return std::nullopt;
    }
    return c;
}

std::optional<std::filesystem::path> SceneFileContext::GameFile(const YamlNode& node,
                                                                const std::string& what) {
    std::string file;
    if (!ScalarAs(node, file) || file.empty()) {
        Error(node, what + ": file: expected a path relative to the game folder");
        return std::nullopt;
    }
    // Normalising first brings any climb out of the folder to the front: a/../../b becomes ../b
    // and is refused, while a/../b becomes b. The empty test must come before begin() is
    // dereferenced.
    const std::filesystem::path relative = std::filesystem::path(file).lexically_normal();
    if (relative.is_absolute() || relative.empty() || *relative.begin() == "..") {
        Error(node, fmt::format("{}: file: '{}' is not inside the game folder", what, file));
        return std::nullopt;
    }
    // The real path too: a symlink inside the folder may lead out of it. A file that is not there
    // is left to the open, which says so.
    const std::filesystem::path base = game_.folder.empty() ? "." : game_.folder;
    std::error_code folderError, fileError;
    const std::filesystem::path folder = std::filesystem::canonical(base, folderError);
    const std::filesystem::path real = std::filesystem::canonical(base / relative, fileError);
    // canonical fails on a path that does not exist, so there is nothing to compare yet.
    if (folderError || fileError) return base / relative;
    // Compares whole path components: the file is inside when every component of the folder was
    // matched. /games/demo2/x does not pass for /games/demo, as a comparison of characters would
    // let it.
    const auto [inFolder, inReal] = std::mismatch(folder.begin(), folder.end(), real.begin(), real.end());
    if (inFolder != folder.end()) {
        Error(node, fmt::format("{}: file: '{}' leads out of the game folder", what, file));
        return std::nullopt;
    }
    return real;
}

std::optional<int> SceneFileContext::LayerOf(const YamlNode& node) {
    int number = 0;
    // A scalar that reads as a number is never looked up as a name, so 40 goes straight to the
    // error below.
    if (ScalarAs(node, number)) {
        if (number >= 0 && number <= 31) return number;
    } else if (node.IsScalar()) {
        if (std::optional<int> layer = game_.Layer(node.Scalar())) return layer;
    }
    std::string known;
    for (const auto& [name, n] : game_.layers)
        known += (known.empty() ? "" : ", ") + name;
    // Scalar() is asked only of a scalar; a list or map shows as '?'.
    Error(node, fmt::format("unknown layer '{}' (known: {})", node.IsScalar() ? node.Scalar() : "?", known));
    return std::nullopt;
}

SchemaJson SceneFileContext::LayerSchema() {
    // In JSON Schema, minimum and maximum apply to numbers only, so layer names pass them
    // untouched.
    return SchemaJson::Object()
        .Set("type", SchemaJson::Strings({"string", "integer"}))
        .Set("minimum", SchemaJson::Int(0))
        .Set("maximum", SchemaJson::Int(31))
        .Set("default", SchemaJson::Int(0))
        .Set("description", SchemaJson::String("a layer of the game file, by name or number"));
}

}  // namespace gw
