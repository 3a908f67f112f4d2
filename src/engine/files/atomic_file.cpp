#include "engine/files/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <vector>

namespace gw {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";

std::string Reason(std::string_view what, const fs::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// What a file made with plain open() would get: read and write for all, less the umask (mkstemp makes
// its files for the owner alone).
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::string TemporaryPrefix(const fs::path& target) {
    return "." + target.filename().string() + std::string(kTemporaryMark);
}

// The sweep's own kind of file: a regular file of this user. Anything else under a temporary's name (a
// FIFO, a device, another user's file in a shared folder) is left unopened, as an open could block.
bool OwnRegularFile(const struct stat& status) {
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
}

// Since the file was last written, by the wall clock its times are kept in.
std::chrono::system_clock::duration Age(const struct stat& status) {
    const auto written = std::chrono::system_clock::from_time_t(status.st_mtim.tv_sec) +
                         std::chrono::nanoseconds(status.st_mtim.tv_nsec);
    return std::chrono::system_clock::now() -
           std::chrono::time_point_cast<std::chrono::system_clock::duration>(written);
}

// A writer holds a lock on its temporary until it is renamed, so a temporary that can be locked belongs
// to a writer that died first, unless it is so new that its writer has yet to take the lock.
void RemoveAbandonedTemporaries(const fs::path& target) {
    constexpr auto kYoungest = std::chrono::seconds(10);
    const std::string prefix = TemporaryPrefix(target);
    std::error_code ec;
    std::vector<fs::path> candidates;
    for (const fs::directory_entry& entry : fs::directory_iterator(target.parent_path(), ec)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) candidates.push_back(entry.path());
    }
    for (const fs::path& candidate : candidates) {
        struct stat named {};
        if (::lstat(candidate.c_str(), &named) != 0 || !OwnRegularFile(named)) continue;
        // Non-blocking and checked again once open: the name may have been given to a FIFO meanwhile.
        const int fd = ::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened {};
        if (::fstat(fd, &opened) == 0 && OwnRegularFile(opened) && opened.st_ino == named.st_ino &&
            opened.st_dev == named.st_dev && Age(opened) >= kYoungest && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(candidate.c_str());
        ::close(fd);
    }
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        text.remove_prefix(size_t(written));
    }
    return true;
}

// Where a chain of symbolic links ends, even when no file is there yet: saving through a dangling link
// makes the file it names rather than replacing the link.
fs::path EndOfLinks(fs::path path) {
    constexpr int kMostLinks = 40;  // as the system's own resolution gives up
    std::error_code ec;
    for (int i = 0; i < kMostLinks && fs::is_symlink(fs::symlink_status(path, ec)); ++i) {
        const fs::path next = fs::read_symlink(path, ec);
        if (ec) break;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

}  // namespace

ReplacementFile::ReplacementFile(int fd, fs::path temporary, fs::path target)
    : fd_(fd), temporary_(std::move(temporary)), target_(std::move(target)) {}

ReplacementFile::~ReplacementFile() {
    if (!committed_) ::unlink(temporary_.c_str());
    ::close(fd_);
}

std::unique_ptr<ReplacementFile> ReplacementFile::Open(const fs::path& target, std::string& error) {
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(fs::absolute(EndOfLinks(target), ec), ec);
    if (ec) {
        error = "cannot resolve " + target.string() + ": " + ec.message();
        return nullptr;
    }
    const fs::path folder = real.parent_path();
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot create the folder " + folder.string() + ": " + ec.message();
        return nullptr;
    }
    struct stat existing {};
    const bool exists = ::stat(real.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        error = real.string() + " is not a regular file";
        return nullptr;
    }
    RemoveAbandonedTemporaries(real);

    std::string pattern = (folder / (TemporaryPrefix(real) + "XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        error = Reason("cannot create a temporary file in", folder);
        return nullptr;
    }
    std::unique_ptr<ReplacementFile> file(new ReplacementFile(fd, pattern, real));
    const mode_t mode = exists ? existing.st_mode & 07777 : NewFileMode();
    if (::flock(fd, LOCK_EX) != 0 || ::fchmod(fd, mode) != 0) {
        error = Reason("cannot prepare", file->temporary_);
        return nullptr;
    }
    return file;
}

bool ReplacementFile::Commit(std::string& error) {
    if (::fsync(fd_) != 0) {
        error = Reason("cannot flush", temporary_);
        return false;
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error = Reason("cannot replace", target_);
        return false;
    }
    committed_ = true;
    // The rename itself is durable only once the folder is.
    const fs::path folder = target_.parent_path();
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool flushed = folderFd >= 0 && ::fsync(folderFd) == 0;
    if (!flushed) error = Reason("cannot flush the folder", folder);
    if (folderFd >= 0) ::close(folderFd);
    return flushed;
}

std::optional<std::string> ReplaceFileAtomically(const fs::path& target, std::string_view text) {
    std::string error;
    const std::unique_ptr<ReplacementFile> file = ReplacementFile::Open(target, error);
    if (!file) return error;
    if (!WriteAll(file->Descriptor(), text)) return Reason("cannot write", file->Temporary());
    if (!file->Commit(error)) return error;
    return std::nullopt;
}

}  // namespace gw
