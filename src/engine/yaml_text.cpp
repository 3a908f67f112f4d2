/*
 * Reads whole files, parses YAML and formats positions for messages. An unreadable file throws,
 * while a syntax error is added to the caller's list.
 */
#include "engine/yaml_text.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

#include "engine/load_error.h"

namespace gw {

std::string ReadTextFile(const std::filesystem::path& file) {
    // Binary mode keeps line endings as they are in the file.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError({fmt::format("{}: cannot read the file", file.string())});
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

YAML::Node ParseYaml(std::string_view text, const std::string& fileName, std::vector<std::string>& errors) {
    try {
        return YAML::Load(std::string(text));
    } catch (const YAML::Exception& e) {
        errors.push_back(fmt::format("{}: {}", Where(fileName, e.mark), e.msg));
        // A null node, which empty text gives too, so a caller tells failure by the added error.
        return {};
    }
}

std::string Where(const std::string& fileName, const YAML::Mark& mark) {
    if (mark.is_null()) return fileName;
    return fmt::format("{}:{}:{}", fileName, mark.line + 1, mark.column + 1);
}

std::string Where(const std::string& fileName, const YAML::Node& node) {
    return Where(fileName, node.Mark());
}

}  // namespace gw
