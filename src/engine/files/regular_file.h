#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace gw {

// A file opened for reading only when it is a regular file, without ever blocking on the open (a FIFO
// would wait for a writer for ever). Closed with the object.
class RegularFile {
  public:
    RegularFile() = default;
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // None when open, else why the file cannot be read, as a person would say it ("it does not exist",
    // "it is a folder", "no permission to read it", "it is not a regular file", ...).
    std::optional<std::string> Open(const std::filesystem::path& file);
    int Descriptor() const { return fd_; }
    // The rest of the open file's bytes; why not on a failed read or past `limit` bytes.
    std::optional<std::string> ReadAll(std::string& text, size_t limit = SIZE_MAX);

  private:
    int fd_ = -1;
};

// The whole text of a regular file into `text`; none, or why it cannot be read (as well when it holds
// more than `limit` bytes).
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, std::string& text,
                                           size_t limit = SIZE_MAX);

}  // namespace gw
