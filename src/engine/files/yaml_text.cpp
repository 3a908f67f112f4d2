/*
 * Wraps the YAML parser for the engine's file readers. A reader loads a file's text, parses it
 * into a document, then converts scalars to C++ types one at a time. Failures to read throw,
 * syntax errors are collected as positioned lines, and a conversion that fails just returns false.
 */
#include "engine/files/yaml_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>
#include <type_traits>
#include <utility>

#include "engine/files/load_error.h"
#include "engine/files/regular_file.h"

namespace gw {

namespace {

// from_chars takes no '+'; a sign after it ("+-1") stays an error.
std::string_view WithoutPlus(std::string_view text) {
    // "+5" becomes "5". A lone "+" is left as it is, and from_chars then rejects it.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

// out is written only on success, so a default the caller put there survives a bad value.
template <class T>
bool Number(const YamlNode& node, T& out) {
    if (!node.IsScalar()) return false;
    const std::string_view text = WithoutPlus(node.Scalar());
    if (text.empty()) return false;
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Both checks are needed: "12px" parses as 12 but stops at the 'p', and a value too large for
    // T comes back as an error code.
    if (ec != std::errc() || ptr != end) return false;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return false;  // "inf" and "nan" read, but are not numbers here
    }
    out = value;
    return true;
}

// YAML 1.1's spellings: all lower, all upper, or Capitalised.
bool FlexibleCase(std::string_view s) {
    auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    if (s.empty()) return false;
    const std::string_view rest = s.substr(1);
    // "yes", "YES" and "Yes" pass, "yEs" does not. A digit or a space fails all three tests.
    return std::all_of(s.begin(), s.end(), lower) || std::all_of(s.begin(), s.end(), upper) ||
           (upper(s[0]) && std::all_of(rest.begin(), rest.end(), lower));
}

// Only a is folded to lower case, so b must already be lower case.
bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? char(x - 'A' + 'a') : x) == y;
           });
}

}  // namespace

std::string ReadTextFile(const std::filesystem::path& file) {
    std::string text;
    if (std::optional<std::string> reason = ReadRegularFile(file, text))
        throw LoadError({fmt::format("{}: cannot read the file: {}", file.string(), *reason)});
    return text;
}

// Errors are appended and earlier entries kept, so a caller sharing one list between files must
// notice whether it grew.
YamlDocument ParseYaml(std::string_view text, const std::string& fileName, std::vector<std::string>& errors) {
    std::vector<YamlError> found;
    YamlDocument doc = YamlDocument::Parse(text, found);
    for (const YamlError& error : found)
        errors.push_back(fmt::format("{}: {}", Where(fileName, error.mark), error.message));
    return doc;
}

std::string Where(const std::string& fileName, const YamlMark& mark) {
    if (mark.IsNull()) return fileName;
    return fmt::format("{}:{}:{}", fileName, mark.line + 1, mark.column + 1);
}

std::string Where(const std::string& fileName, const YamlNode& node) {
    return Where(fileName, node.Mark());
}

bool ScalarAs(const YamlNode& node, bool& out) {
    static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        {"true", "false"}, {"yes", "no"}, {"on", "off"}, {"y", "n"}};
    // The case check has to come first, because SameLetters ignores case in the node and would
    // accept "tRUE".
    if (!node.IsScalar() || !FlexibleCase(node.Scalar())) return false;
    for (const auto& [yes, no] : kNames) {
        if (SameLetters(node.Scalar(), yes) || SameLetters(node.Scalar(), no)) {
            out = SameLetters(node.Scalar(), yes);
            return true;
        }
    }
    return false;
}

bool ScalarAs(const YamlNode& node, int& out) {
    return Number(node, out);
}

bool ScalarAs(const YamlNode& node, float& out) {
    return Number(node, out);
}

bool ScalarAs(const YamlNode& node, double& out) {
    return Number(node, out);
}

bool ScalarAs(const YamlNode& node, std::string& out) {
    if (!node.IsScalar()) return false;
    out = node.Scalar();
    return true;
}

}  // namespace gw
