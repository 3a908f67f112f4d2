/*
 * Gives each fuzz process its own scratch folder and writes input files into it. The first request
 * builds a static object, which clears folders left by processes that have ended, then makes one
 * named after its own process id; its destructor removes that folder at a normal exit. File
 * writing asks for the same folder, so no setup call is needed.
 */
#include "fuzz_support.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <system_error>

namespace gw {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "grimwalk-fuzz-";

// The folders of this user's fuzz processes that are gone: one killed, or one that crashed, never ran
// the removal at its exit.
void RemoveFoldersOfEndedProcesses(const fs::path& temporary) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(temporary, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kPrefix)) continue;
        pid_t pid = 0;
        const char* digits = name.data() + kPrefix.size();
        // The number must fill the rest of the name: "12x" parses as 12 but stops before the end
        // and is skipped. Zero and negative ids go too, since kill() takes them as process groups.
        const auto [end, failed] = std::from_chars(digits, name.data() + name.size(), pid);
        struct stat status {};
        if (failed != std::errc() || end != name.data() + name.size() || pid <= 0) continue;
        // lstat does not follow links, so a link with a matching name is not taken for a folder.
        if (::lstat(entry.path().c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
            status.st_uid != ::geteuid())
            continue;
        // Signal 0 only asks whether the process exists. Another error, such as EPERM, means it
        // does, so only ESRCH lets the folder go.
        if (::kill(pid, 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), ec);
    }
}

// Made on first use and removed with everything in it when the process exits.
class ProcessFolder {
  public:
    ProcessFolder() {
        const fs::path temporary = fs::temp_directory_path();
        RemoveFoldersOfEndedProcesses(temporary);
        path_ = temporary / (std::string(kPrefix) + std::to_string(getpid()));
        fs::create_directories(path_);
    }
    ~ProcessFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ProcessFolder(const ProcessFolder&) = delete;
    ProcessFolder& operator=(const ProcessFolder&) = delete;

    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

}  // namespace

std::filesystem::path FuzzFolder() {
    static const ProcessFolder folder;
    return folder.Path();
}

std::filesystem::path WriteFuzzFile(const std::string& relative, std::string_view text) {
    const std::filesystem::path file = FuzzFolder() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), std::streamsize(text.size()));
    return file;
}

}  // namespace gw
