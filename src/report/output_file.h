#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "engine/files/atomic_file.h"
#include "report/file_output_buffer.h"

namespace gw {

// A file written under a temporary name of its own and, once whole, renamed over its target: a failed or
// interrupted write never leaves half a file where the target was, and the target is replaced, never
// written into. One that is not committed is removed.
class OutputFile {
  public:
    // Opens a fresh temporary beside the target's real path (see ReplacementFile). Null, with the reason
    // in error, when it cannot. The target must be a regular file or absent (see OutputRefusal).
    static std::unique_ptr<OutputFile> Beside(const std::filesystem::path& target, std::string& error);
    // A temporary in the system's temporary folder that is read back and removed, never committed.
    static std::unique_ptr<OutputFile> Scratch(std::string& error);

    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::ostream& Stream() { return stream_; }
    const std::filesystem::path& Temporary() const { return temporary_; }

    // Writes out what is buffered; false, with the reason in error, when anything written was lost.
    bool Close(std::string& error);
    // Writes out and renames the temporary over the target; the target is left as it was on failure.
    bool Commit(std::string& error);

  private:
    OutputFile(int fd, std::filesystem::path temporary, std::unique_ptr<ReplacementFile> replacement);

    std::unique_ptr<ReplacementFile> replacement_;  // null for a scratch file
    FileOutputBuffer buffer_;
    std::ostream stream_;
    std::filesystem::path temporary_;
};

}  // namespace gw
