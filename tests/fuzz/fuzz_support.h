#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace gw {

inline std::string_view FuzzText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process's own under the temporary one, for targets that read or write files.
// libFuzzer runs inputs one after another in one process, so a fixed folder per process is enough; it
// goes when the process exits, and those of ended processes go when the next one makes its own.
std::filesystem::path FuzzFolder();

// Writes the whole text to a file under FuzzFolder(), making its folders; returns its path.
std::filesystem::path WriteFuzzFile(const std::string& relative, std::string_view text);

}  // namespace gw
