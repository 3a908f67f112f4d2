/*
 * Keeps integer settings by key in memory and exchanges them with a YAML file. Setting and
 * deleting keys change only the map: Save writes all of it out, and Load replaces all of it. When
 * either fails, the reason is escaped to one line and logged as a warning.
 */
#include "platform/stored_settings.h"

#include <fmt/format.h>

#include <yaml-cpp/yaml.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

namespace gw {

namespace fs = std::filesystem;

namespace {

using Values = std::map<std::string, int, std::less<>>;

std::string LinePrefix(const YAML::Mark& mark) {
    if (mark.is_null()) return "";
    return "line " + std::to_string(mark.line + 1) + ": ";
}

// Parser messages and keys may carry raw bytes; a warning must stay one printable line.
std::string OneLine(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative: they would pass the test
        // below 0x20 and index kHex out of bounds. As unsigned they are copied as they are, which
        // keeps UTF-8 whole.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            // Byte 0x1b becomes \x1b: the high half gives 1, the low half 11, which is b.
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

std::string Quoted(std::string_view key) { return fmt::format("\"{}\"", key); }

// Only plain decimal scalars count: a quoted "3" is text, and hex or floats are never written by Save.
// Errors name the key's line: a missing value has no position of its own.
std::optional<std::string> ReadInt(const YAML::Node& keyNode, const YAML::Node& node, int& out) {
    const std::string& key = keyNode.Scalar();
    const std::string where = LinePrefix(keyNode.Mark());
    const std::string expected = where + "expected an integer for " + Quoted(key);
    // yaml-cpp tags a plain scalar "?" and a quoted one "!". A key with no value is a null node,
    // not a scalar, and fails here too.
    if (!node.IsScalar() || node.Tag() != "?") return expected;
    std::string_view text = node.Scalar();
    // from_chars takes a minus sign but no plus, so "+5" is read as "5". "+-5" and a lone "+" keep
    // their plus and are refused below.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    if (ec == std::errc::result_out_of_range) return where + "integer out of range for " + Quoted(key);
    // Parsing stops at the first character that is no digit, so "1.5" and "12abc" leave ptr short
    // of the end.
    if (ec != std::errc() || ptr != end) return expected;
    return std::nullopt;
}

// Returns the reason for a failure, or nothing on success. Entries read before a bad one stay in
// `values`, so the caller should pass a map it can throw away.
std::optional<std::string> ParseValues(const std::string& text, Values& values) {
    YAML::Node root;
    try {
        root = YAML::Load(text);
    } catch (const YAML::ParserException& e) {
        // ParserException derives from Exception, so it has to be caught first for its line to be
        // reported.
        return LinePrefix(e.mark) + e.msg;
    } catch (const YAML::Exception& e) {
        return e.msg;
    }
    // An empty file or one holding only comments is an empty set.
    if (!root || root.IsNull()) return std::nullopt;
    if (!root.IsMap()) return LinePrefix(root.Mark()) + "expected a mapping of keys to integers";
    for (const auto& entry : root) {
        if (!entry.first.IsScalar()) return LinePrefix(entry.first.Mark()) + "expected a key name";
        const std::string& key = entry.first.Scalar();
        int value = 0;
        if (auto error = ReadInt(entry.first, entry.second, value)) return error;
        // emplace leaves an existing key alone and reports it, so a repeated key is an error, not
        // a silent choice between two values.
        if (!values.emplace(key, value).second)
            return LinePrefix(entry.first.Mark()) + Quoted(key) + " appears twice";
    }
    return std::nullopt;
}

}  // namespace

StoredSettings::StoredSettings(fs::path file, Log& log) : file_(std::move(file)), log_(log) {}

// An environment variable that is set but empty counts as unset. With neither variable, the file
// goes in the working directory.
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

// Writes a temporary file and renames it over the target. Each failure logs its reason and returns
// false, with the values in memory unchanged.
bool StoredSettings::Save() {
    auto fail = [this](const std::string& reason) {
        log_.Warning(OneLine("settings file " + file_.string() + " could not be saved (" + reason +
                             "); the old file is kept"));
        return false;
    };

    std::error_code ec;
    const fs::path folder = file_.parent_path();
    // A bare file name has no parent folder to create.
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        // Only the error code tells: create_directories also returns false when the folder is
        // already there.
        if (ec) return fail("cannot create folder " + folder.string() + ": " + ec.message());
    }

    YAML::Emitter emitter;
    emitter << YAML::BeginMap;
    for (const auto& [key, value] : values_)
        emitter << YAML::Key << key << YAML::Value << value;
    emitter << YAML::EndMap;
    if (!emitter.good()) return fail(emitter.GetLastError());

    // Same folder as the target, so the rename cannot cross file systems and readers see
    // either the old file or the new one, never a partial write.
    fs::path temp = file_;
    temp += ".tmp";
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return fail("cannot create " + temp.string());
    out << emitter.c_str() << '\n';
    // Closing flushes what is still buffered, so a full disk may show only now; the stream is
    // tested after it.
    out.close();
    if (!out) {
        fs::remove(temp, ec);
        return fail("cannot write " + temp.string());
    }
    fs::rename(temp, file_, ec);
    if (ec) {
        // The message is taken before the cleanup, since remove overwrites ec.
        const std::string reason = "cannot replace it: " + ec.message();
        fs::remove(temp, ec);
        return fail(reason);
    }
    return true;
}

void StoredSettings::Load() {
    // Cleared first, so each early return below leaves an empty map and GetInt answers with its
    // callers' defaults.
    values_.clear();
    auto unreadable = [this](const std::string& reason) {
        log_.Warning(
            OneLine("settings file " + file_.string() + " is unreadable (" + reason + "); using defaults"));
    };

    std::error_code ec;
    const fs::file_status status = fs::status(file_, ec);
    // A missing file is normal and gives no warning. This comes before the test of ec, which may
    // be set for a missing file as well.
    if (status.type() == fs::file_type::not_found) return;
    if (ec) return unreadable(ec.message());
    // Opening a FIFO could block until something writes to it.
    if (!fs::is_regular_file(status)) return unreadable("not a regular file");

    std::ifstream in(file_, std::ios::binary);
    if (!in) return unreadable("cannot open it");
    std::ostringstream text;
    text << in.rdbuf();

    // Parsed into a map of its own, so a file that goes wrong halfway leaves none of its values
    // behind.
    Values loaded;
    if (auto error = ParseValues(text.str(), loaded)) return unreadable(*error);
    values_ = std::move(loaded);
}

}  // namespace gw
