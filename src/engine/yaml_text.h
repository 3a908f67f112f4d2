#pragma once

#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

// Shared by every YAML file the engine reads: the file's text, a parse that turns a
// syntax error into a positioned error line, and node positions as FILE:LINE:COL.
std::string ReadTextFile(const std::filesystem::path& file);  // throws LoadError when unreadable
YAML::Node ParseYaml(std::string_view text, const std::string& fileName, std::vector<std::string>& errors);
std::string Where(const std::string& fileName, const YAML::Node& node);
std::string Where(const std::string& fileName, const YAML::Mark& mark);

// A scalar read as T; false when the node is missing or not a scalar of that kind.
template <class T>
bool ScalarAs(const YAML::Node& node, T& out) {
    if (!node.IsDefined() || !node.IsScalar()) return false;
    try {
        out = node.as<T>();
        return true;
    } catch (const YAML::Exception&) {
        return false;
    }
}

}  // namespace gw
