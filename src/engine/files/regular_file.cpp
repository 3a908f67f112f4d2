/*
 * Opens files for reading, refuses whatever is not a regular file, and reads them whole up to a
 * byte limit. Failures come back as text rather than exceptions. ReadAll works on the descriptor
 * that Open leaves behind, so Open must have succeeded first; ReadRegularFile does both in that
 * order.
 */
#include "engine/files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <system_error>

namespace gw {

namespace {

std::string SystemError(int error) {
    return std::error_code(error, std::generic_category()).message();
}

std::string OpenFailure(int error) {
    switch (error) {
        case ENOENT:
            return "it does not exist";
        case EACCES:
            return "no permission to read it";
        case ENOTDIR:
            return "a folder on its path is a file";
        default:
            return SystemError(error);
    }
}

}  // namespace

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string> RegularFile::Open(const std::filesystem::path& file) {
    // An object may be opened again; the earlier descriptor would leak without this.
    if (fd_ >= 0) ::close(fd_);
    fd_ = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return OpenFailure(errno);
    struct stat status {};
    std::optional<std::string> refused;
    // Asks about the open descriptor, not the path, so the file checked is the very one read
    // later, even if the path is replaced meanwhile.
    if (::fstat(fd_, &status) != 0) {
        refused = SystemError(errno);
    } else if (S_ISDIR(status.st_mode)) {
        refused = "it is a folder";
    } else if (!S_ISREG(status.st_mode)) {
        refused = "it is not a regular file";
    }
    if (refused) {
        ::close(fd_);
        // Keeps the destructor, or a later Open, from closing the same number twice.
        fd_ = -1;
    }
    return refused;
}

std::optional<std::string> RegularFile::ReadAll(std::string& text, size_t limit) {
    text.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        // A signal interrupted the read before any bytes came, so it is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return SystemError(errno);
        if (n == 0) return std::nullopt;
        // Counted as it is read: the size the file had when opened may have grown since.
        if (size_t(n) > limit - text.size()) {
            text.clear();
            return fmt::format("it is larger than {} bytes", limit);
        }
        text.append(buffer, size_t(n));
    }
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, std::string& text,
                                           size_t limit) {
    RegularFile opened;
    if (std::optional<std::string> refused = opened.Open(file)) return refused;
    return opened.ReadAll(text, limit);
}

}  // namespace gw
