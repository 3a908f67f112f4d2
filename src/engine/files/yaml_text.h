#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/yaml_node.h"

namespace gw {

// Shared by every YAML file the engine reads: the file's text, a parse that turns a
// syntax error into a positioned error line, and node positions as FILE:LINE:COL.
// Only a regular file is read; anything else (missing, a folder, no permission, a FIFO or device)
// throws LoadError "FILE: cannot read the file: REASON".
std::string ReadTextFile(const std::filesystem::path& file);
// On a syntax error: an empty document, and the error in errors. Duplicate keys are errors too, but
// the document is kept so that its other errors can be reported with them.
YamlDocument ParseYaml(std::string_view text, const std::string& fileName, std::vector<std::string>& errors);
std::string Where(const std::string& fileName, const YamlNode& node);
std::string Where(const std::string& fileName, const YamlMark& mark);

// A scalar read as the type; false when the node is missing or not a scalar of that kind.
// Numbers are decimal, whole-text and in range; infinities and NaN are not numbers. Booleans
// are true/false and YAML 1.1's y/n, yes/no, on/off, in lower, Capitalised or UPPER case.
bool ScalarAs(const YamlNode& node, bool& out);
bool ScalarAs(const YamlNode& node, int& out);
bool ScalarAs(const YamlNode& node, float& out);
bool ScalarAs(const YamlNode& node, double& out);
bool ScalarAs(const YamlNode& node, std::string& out);

}  // namespace gw
