/*
 * Ties a stream to a temporary file's descriptor, in one of two modes told apart by whether
 * replacement_ is set. With it, Commit can rename the file into place; without it, the destructor
 * removes the file. Writes go through stream_ into buffer_, whose Close reports any failure.
 */
#include "report/output_file.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <system_error>

namespace gw {

// replacement_ must stay declared before buffer_, whose closing mode is chosen from the member
// already moved into.
OutputFile::OutputFile(int fd, std::filesystem::path temporary, std::unique_ptr<ReplacementFile> replacement)
    : replacement_(std::move(replacement)),
      buffer_(fd, replacement_ ? FileOutputBuffer::Closing::LeavesOpen : FileOutputBuffer::Closing::Closes),
      stream_(&buffer_),
      temporary_(std::move(temporary)) {}

OutputFile::~OutputFile() {
    buffer_.Close();
    if (!replacement_) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

std::unique_ptr<OutputFile> OutputFile::Beside(const std::filesystem::path& target, std::string& error) {
    std::unique_ptr<ReplacementFile> replacement = ReplacementFile::Open(target, error);
    if (!replacement) return nullptr;
    // Both values are read out before the call, because the move may empty replacement before the
    // other arguments are evaluated.
    const int fd = replacement->Descriptor();
    std::filesystem::path temporary = replacement->Temporary();
    return std::unique_ptr<OutputFile>(new OutputFile(fd, std::move(temporary), std::move(replacement)));
}

std::unique_ptr<OutputFile> OutputFile::Scratch(std::string& error) {
    std::error_code failed;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(failed);
    if (failed) {
        error = failed.message();
        return nullptr;
    }
    std::string pattern = (folder / "grimwalk-XXXXXX").string();
    // mkstemp writes the name it chose over the X's, so pattern is the real path from here on.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<OutputFile>(new OutputFile(fd, pattern, nullptr));
}

bool OutputFile::Close(std::string& error) {
    stream_.flush();
    if (const int failed = buffer_.Close(); failed != 0) {
        error = std::strerror(failed);
        return false;
    }
    return true;
}

bool OutputFile::Commit(std::string& error) {
    // A failed Close short-circuits, so an incomplete file is never renamed over the target.
    return Close(error) && replacement_->Commit(error);
}

}  // namespace gw
