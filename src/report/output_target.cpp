#include "report/output_target.h"

#include <sys/stat.h>

#include <system_error>

namespace gw {

namespace {

std::filesystem::path RealPath(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::path absolute = std::filesystem::absolute(file, ignored);
    std::filesystem::path real = std::filesystem::weakly_canonical(absolute, ignored);
    return real.empty() ? absolute.lexically_normal() : real;
}

// Two files that exist are the same when they are one file (a hard link too); else when their real
// paths are.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat first {
    }, second{};
    if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    return RealPath(a) == RealPath(b);
}

std::string KindRefusal(mode_t mode, bool devicesAllowed) {
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISREG(mode) || devicesAllowed) return {};
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
    if (S_ISFIFO(mode)) return "it is a FIFO";
    if (S_ISSOCK(mode)) return "it is a socket";
    return "it is not a regular file";
}

}  // namespace

std::string OutputRefusal(const std::filesystem::path& target, const std::vector<NamedFile>& named,
                          bool devicesAllowed) {
    if (target.empty()) return "the name is empty";
    if (!target.has_filename()) return "it names a folder";
    struct stat status {};
    // A target that cannot be looked at (absent, or under a file) shows its fault when it is opened.
    if (::stat(target.c_str(), &status) == 0) {
        if (std::string refusal = KindRefusal(status.st_mode, devicesAllowed); !refusal.empty())
            return refusal;
    }
    for (const NamedFile& file : named)
        if (!file.path.empty() && SameFile(target, file.path)) return "it is " + file.role;
    return {};
}

}  // namespace gw
