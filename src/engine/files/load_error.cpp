/*
 * Joins a file's error messages into one newline-separated text for what(), and keeps the separate
 * list for callers that go through or print them.
 */
#include "engine/files/load_error.h"

#include <ostream>

namespace gw {

namespace {
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}
}  // namespace

// The base is initialised before the member, so Joined reads the list before it is moved from.
LoadError::LoadError(std::vector<std::string> errors)
    : std::runtime_error(Joined(errors)), errors_(std::move(errors)) {}

void LoadError::Print(std::ostream& out) const {
    for (const std::string& line : errors_)
        out << line << '\n';
}

}  // namespace gw
