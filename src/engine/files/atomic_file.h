#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace gw {

// A file that replaces its target whole or not at all, durably: a reader, a crash or a second writer
// sees the old complete file or the new one. What is written goes to a unique temporary beside the
// target's real path (so a symlink stays a symlink) and takes the target's place on Commit.
class ReplacementFile {
  public:
    // Makes the target's folder when missing and a temporary there with the mode the target has, or a
    // new file's usual one. Temporaries that a killed writer of the same target left behind are removed.
    // Null, with the reason in error, when the temporary cannot be made.
    static std::unique_ptr<ReplacementFile> Open(const std::filesystem::path& target, std::string& error);
    ~ReplacementFile();  // an uncommitted temporary is removed
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    int Descriptor() const { return fd_; }  // for writing; closed by this file
    const std::filesystem::path& Temporary() const { return temporary_; }

    // Flushes what was written to disk, renames the temporary over the target and flushes the folder.
    // The target is left as it was on failure, with the reason in error.
    bool Commit(std::string& error);

  private:
    ReplacementFile(int fd, std::filesystem::path temporary, std::filesystem::path target);

    int fd_;
    std::filesystem::path temporary_, target_;
    bool committed_ = false;
};

// The whole text as the target's new content, through a ReplacementFile; the reason on failure.
std::optional<std::string> ReplaceFileAtomically(const std::filesystem::path& target, std::string_view text);

}  // namespace gw
