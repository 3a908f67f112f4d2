#include "app/output_file.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <system_error>

namespace gw {

namespace {

// What a file made with plain open() would get: read and write for all, less the umask. mkstemp makes
// its files for the owner alone.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A fresh file from a name ending in XXXXXX; -1, with the reason in error, when it cannot be made.
int MakeTemporary(std::string& pattern, std::string& error) {
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) error = std::strerror(errno);
    return fd;
}

}  // namespace

OutputFile::OutputFile(int fd, std::filesystem::path temporary, std::filesystem::path target)
    : buffer_(fd), stream_(&buffer_), temporary_(std::move(temporary)), target_(std::move(target)) {}

OutputFile::~OutputFile() {
    buffer_.Close();
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
}

std::unique_ptr<OutputFile> OutputFile::Beside(const std::filesystem::path& target, std::string& error) {
    std::error_code failed;
    const std::filesystem::path real =
        std::filesystem::weakly_canonical(std::filesystem::absolute(target), failed);
    if (failed) {
        error = failed.message();
        return nullptr;
    }
    if (real.has_parent_path()) std::filesystem::create_directories(real.parent_path(), failed);
    if (failed) {
        error = failed.message();
        return nullptr;
    }
    std::string pattern = real.string() + ".part-XXXXXX";
    const int fd = MakeTemporary(pattern, error);
    if (fd < 0) return nullptr;
    // A replaced file keeps its permissions; a new one gets the usual ones.
    struct stat existing {};
    const mode_t mode = ::stat(real.c_str(), &existing) == 0 ? existing.st_mode & 0777 : NewFileMode();
    if (::fchmod(fd, mode) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        ::unlink(pattern.c_str());
        return nullptr;
    }
    return std::unique_ptr<OutputFile>(new OutputFile(fd, pattern, real));
}

std::unique_ptr<OutputFile> OutputFile::Scratch(std::string& error) {
    std::error_code failed;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(failed);
    if (failed) {
        error = failed.message();
        return nullptr;
    }
    std::string pattern = (folder / "grimwalk-XXXXXX").string();
    const int fd = MakeTemporary(pattern, error);
    if (fd < 0) return nullptr;
    return std::unique_ptr<OutputFile>(new OutputFile(fd, pattern, {}));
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
    if (!Close(error)) return false;
    std::error_code failed;
    std::filesystem::rename(temporary_, target_, failed);
    if (failed) {
        error = failed.message();
        return false;
    }
    return true;
}

}  // namespace gw
