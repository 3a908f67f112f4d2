/*
 * Makes one temporary folder per process, named after its process id, and writes fuzz inputs into
 * it.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace gw {

std::filesystem::path FuzzFolder() {
    // The static runs this once, on the first call; later calls return the same path.
    static const std::filesystem::path folder = [] {
        const auto path = std::filesystem::temp_directory_path() / ("grimwalk-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

std::filesystem::path WriteFuzzFile(const std::string& relative, std::string_view text) {
    const std::filesystem::path file = FuzzFolder() / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes when this statement ends, so the text is flushed before the path
    // is returned.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), std::streamsize(text.size()));
    return file;
}

}  // namespace gw
