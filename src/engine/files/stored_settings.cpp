#include "platform/stored_settings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/files/atomic_file.h"
#include "engine/files/regular_file.h"
#include "engine/files/yaml_node.h"

namespace gw {

namespace fs = std::filesystem;

namespace {

using Values = std::map<std::string, int, std::less<>>;

// Far above what Save writes for every setting the game has; a larger file is no settings file of ours,
// and reading it whole would cost its size in memory at every start.
constexpr size_t kMaxFileBytes = 64 * 1024;

std::string LinePrefix(const YamlMark& mark) {
    if (mark.IsNull()) return "";
    return "line " + std::to_string(mark.line + 1) + ": ";
}

// Parser messages and keys may carry raw bytes; a warning must stay one printable line.
std::string OneLine(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

std::string Quoted(std::string_view key) {
    return fmt::format("\"{}\"", key);
}

// The next code point of UTF-8 text, or -1 for a byte that does not start a valid one.
long NextCodePoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    const size_t length = lead < 0x80         ? 1
                          : lead >> 5 == 0x6  ? 2
                          : lead >> 4 == 0xe  ? 3
                          : lead >> 3 == 0x1e ? 4
                                              : 0;
    if (length == 0 || i + length > text.size()) return -1;
    long code = length == 1 ? lead : lead & (0x7f >> length);
    for (size_t k = 1; k < length; ++k) {
        if (byte(i + k) >> 6 != 0x2) return -1;
        code = (code << 6) | (byte(i + k) & 0x3f);
    }
    static constexpr long kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return -1;
    i += length;
    return code;
}

// What a YAML reader takes unescaped inside double quotes: printable, and not a line break (U+2028/9).
bool Printable(long c) {
    return (c >= 0x20 && c <= 0x7e && c != '"' && c != '\\') ||
           (c >= 0xa0 && c <= 0xd7ff && c != 0x2028 && c != 0x2029) ||
           (c >= 0xe000 && c <= 0xfffd && c != 0xfeff) || (c >= 0x10000 && c <= 0x10ffff);
}

// Words a YAML reader would take for something other than the text itself.
bool PlainKey(std::string_view key) {
    static constexpr std::string_view kSpecial[] = {"~", "null", "Null", "NULL"};
    const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    if (key.empty() || !word(key.front()) || key.back() == ' ') return false;
    if (std::find(std::begin(kSpecial), std::end(kSpecial), key) != std::end(kSpecial)) return false;
    return std::all_of(key.begin(), key.end(),
                       [&](char c) { return word(c) || c == ' ' || c == '-' || c == '.'; });
}

// A key as YAML: plain where that reads back the same, else double-quoted. None for text that is not UTF-8.
std::optional<std::string> KeyText(std::string_view key) {
    if (PlainKey(key)) return std::string(key);
    std::string out = "\"";
    for (size_t i = 0; i < key.size();) {
        const size_t start = i;
        const long c = NextCodePoint(key, i);
        if (c < 0) return std::nullopt;
        if (Printable(c)) {
            out += key.substr(start, i - start);
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c <= 0xff     ? fmt::format("\\x{:02x}", c)
                   : c <= 0xffff ? fmt::format("\\u{:04x}", c)
                                 : fmt::format("\\U{:08x}", c);
        }
    }
    return out + '"';
}

// Only plain decimal scalars count: a quoted "3" is text, and hex or floats are never written by Save.
// Errors name the key's line: a missing value has no position of its own.
std::optional<std::string> ReadInt(const YamlNode& keyNode, const YamlNode& node, int& out) {
    const std::string_view key = keyNode.Scalar();
    const std::string where = LinePrefix(keyNode.Mark());
    const std::string expected = where + "expected an integer for " + Quoted(key);
    if (!node.IsScalar() || !node.IsPlain()) return expected;
    std::string_view text = node.Scalar();
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    if (ec == std::errc::result_out_of_range) return where + "integer out of range for " + Quoted(key);
    if (ec != std::errc() || ptr != end) return expected;
    return std::nullopt;
}

std::optional<std::string> ParseValues(const std::string& text, Values& values) {
    std::optional<YamlError> error;
    const YamlDocument doc = YamlDocument::Parse(text, error);
    if (error) return LinePrefix(error->mark) + error->message;
    // An empty file or one holding only comments is an empty set.
    const YamlNode root = doc.Root();
    if (root.IsNull()) return std::nullopt;
    if (!root.IsMap()) return LinePrefix(root.Mark()) + "expected a mapping of keys to integers";
    for (const auto& entry : root) {
        if (!entry.first.IsScalar()) return LinePrefix(entry.first.Mark()) + "expected a key name";
        const std::string_view key = entry.first.Scalar();
        int value = 0;
        if (auto bad = ReadInt(entry.first, entry.second, value)) return bad;
        if (!values.emplace(std::string(key), value).second)
            return LinePrefix(entry.first.Mark()) + Quoted(key) + " appears twice";
    }
    return std::nullopt;
}

}  // namespace

StoredSettings::StoredSettings(fs::path file, Log& log) : file_(std::move(file)), log_(log) {}

StoredSettings::StoredSettings(Log& log) : log_(log) {}

fs::path StoredSettings::DefaultPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config) return fs::path(config) / "grimwalk" / "settings.yaml";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".config" / "grimwalk" / "settings.yaml";
    return fs::path(".") / "grimwalk-settings.yaml";
}

int StoredSettings::GetInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void StoredSettings::SetInt(std::string_view key, int value) {
    const auto it = values_.find(key);
    if (it != values_.end())
        it->second = value;
    else
        values_.emplace(std::string(key), value);
}

bool StoredSettings::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void StoredSettings::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

bool StoredSettings::Save() {
    auto fail = [this](const std::string& reason) {
        log_.Warning(OneLine("settings file " + file_.string() + " could not be saved (" + reason +
                             "); the old file is kept"));
        return false;
    };

    if (file_.empty()) {
        saved_ = values_;
        return true;
    }
    std::string text = values_.empty() ? "{}\n" : "";
    for (const auto& [key, value] : values_) {
        const std::optional<std::string> keyText = KeyText(key);
        if (!keyText) return fail("the key " + Quoted(key) + " is not UTF-8 text");
        text += fmt::format("{}: {}\n", *keyText, value);
    }

    if (auto error = ReplaceFileAtomically(file_, text)) return fail(*error);
    return true;
}

void StoredSettings::Load() {
    values_.clear();
    unreadable_ = false;
    auto unreadable = [this](const std::string& reason) {
        unreadable_ = true;
        log_.Warning(
            OneLine("settings file " + file_.string() + " is unreadable (" + reason + "); using defaults"));
    };

    if (file_.empty()) {
        values_ = saved_;
        return;
    }
    // A missing file is the first run: defaults, without a warning.
    std::error_code ec;
    if (fs::status(file_, ec).type() == fs::file_type::not_found) return;

    std::string text;
    if (auto reason = ReadRegularFile(file_, text, kMaxFileBytes)) return unreadable(*reason);
    Values loaded;
    if (auto error = ParseValues(text, loaded)) return unreadable(*error);
    values_ = std::move(loaded);
}

}  // namespace gw
