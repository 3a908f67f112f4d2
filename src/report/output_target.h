#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace gw {

// A file the program reads or writes, as its messages call it ("the settings file").
struct NamedFile {
    std::filesystem::path path;
    std::string role;
};

// Why an output must not go to target, as the end of a message ("it is a folder"); empty when it may.
// It may not be a folder, nor one of the named files (compared as the files they are, so a symlink or
// another spelling of one is caught). Unless devices are allowed it must be a regular file or absent:
// an output replaces its target, which must never befall a device, a FIFO or a socket. Nothing is
// opened, so a FIFO is not waited on.
std::string OutputRefusal(const std::filesystem::path& target, const std::vector<NamedFile>& named,
                          bool devicesAllowed = false);

}  // namespace gw
