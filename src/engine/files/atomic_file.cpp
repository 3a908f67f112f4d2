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

// Closes on every path out, so a failed step never leaks the descriptor.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    bool Close() {
        if (fd_ < 0) return true;
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0;
    }

  private:
    int fd_;
};

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        text.remove_prefix(size_t(written));
    }
    return true;
}

// The mode a newly created file gets from this process's umask.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A writer holds a lock on its temporary until the rename, so a temporary that can be locked belongs to
// a writer that died before renaming it, unless it is so new that its writer has yet to take the lock.
void RemoveAbandonedTemporaries(const fs::path& target) {
    constexpr auto kYoungest = std::chrono::seconds(10);
    const std::string prefix = "." + target.filename().string() + std::string(kTemporaryMark);
    std::error_code ec;
    std::vector<fs::path> candidates;
    for (const fs::directory_entry& entry : fs::directory_iterator(target.parent_path(), ec)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) candidates.push_back(entry.path());
    }
    for (const fs::path& candidate : candidates) {
        FileDescriptor fd(::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (fd.Get() < 0 || ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;
        const auto written = fs::last_write_time(candidate, ec);
        if (ec || fs::file_time_type::clock::now() - written < kYoungest) continue;
        ::unlink(candidate.c_str());
    }
}

}  // namespace

std::optional<std::string> ReplaceFileAtomically(const fs::path& target, std::string_view text) {
    std::error_code ec;
    const bool link = fs::is_symlink(fs::symlink_status(target, ec));  // a missing target is no link
    ec.clear();
    const fs::path real = link ? fs::weakly_canonical(target, ec) : target;
    if (ec) return "cannot resolve the link " + target.string() + ": " + ec.message();
    const fs::path folder = real.parent_path().empty() ? fs::path(".") : real.parent_path();

    struct stat existing {};
    const bool exists = ::stat(real.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) return real.string() + " is not a regular file";

    RemoveAbandonedTemporaries(folder / real.filename());

    std::string pattern =
        (folder / ("." + real.filename().string() + std::string(kTemporaryMark) + "XXXXXX")).string();
    FileDescriptor fd(::mkostemp(pattern.data(), O_CLOEXEC));
    const fs::path temporary = pattern;
    if (fd.Get() < 0) return Reason("cannot create a temporary file in", folder);
    auto fail = [&](const std::string& reason) {
        ::unlink(temporary.c_str());
        return reason;
    };
    if (::flock(fd.Get(), LOCK_EX) != 0) return fail(Reason("cannot lock", temporary));
    const mode_t mode = exists ? existing.st_mode & 07777 : NewFileMode();
    if (::fchmod(fd.Get(), mode) != 0) return fail(Reason("cannot set the mode of", temporary));
    if (!WriteAll(fd.Get(), text)) return fail(Reason("cannot write", temporary));
    if (::fsync(fd.Get()) != 0) return fail(Reason("cannot flush", temporary));
    if (::rename(temporary.c_str(), real.c_str()) != 0) return fail(Reason("cannot replace", real));
    fd.Close();

    // The rename itself is durable only once the folder is.
    FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.Get() < 0 || ::fsync(folderFd.Get()) != 0) return Reason("cannot flush the folder", folder);
    return std::nullopt;
}

}  // namespace gw
