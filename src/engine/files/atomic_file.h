#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace gw {

// Replaces a file whole or not at all, durably: a reader, a crash or a second writer sees either the
// old complete file or the new one. The text goes to a unique temporary file beside the target
// (through a symlink, beside its real path), is flushed to disk, renamed over the target, and the
// folder is flushed too. An existing target keeps its mode. Temporaries that a killed writer left
// behind are removed. Gives the reason on failure, with the target untouched.
std::optional<std::string> ReplaceFileAtomically(const std::filesystem::path& target, std::string_view text);

}  // namespace gw
