/*
 * Starts the game as a child process whose two output streams go into pipes, each emptied into a
 * string by a thread of its own. Readers and callers share those strings under one mutex, and
 * every piece that arrives wakes WaitForLine. A negative status_ marks a child not yet collected;
 * Wait or the destructor does that.
 */
#include "play_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace gw {

PlayProcess::PlayProcess(const std::vector<std::string>& arguments, const std::string& display) {
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    std::vector<char*> argv;
    std::string program = GRIMWALK;
    argv.push_back(program.data());
    // posix_spawn wants writable strings, and the pointers stay good only because the vector is
    // full before the first is taken.
    std::vector<std::string> copies = arguments;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables{"DISPLAY=" + display};
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view variable = *e;
        // Without WAYLAND_DISPLAY the child cannot pick the desktop's own Wayland session over the
        // test's X server.
        if (!variable.starts_with("DISPLAY=") && !variable.starts_with("WAYLAND_DISPLAY="))
            variables.emplace_back(variable);
    }
    std::vector<char*> envp;
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) pid_ = pid;
    // The parent gives up its write ends, or the readers would never meet end of file and the
    // destructor's joins would hang.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    outReader_ = std::thread([this, fd = out[0]] { Read(fd, out_); });
    errReader_ = std::thread([this, fd = err[0]] { Read(fd, err_); });
}

PlayProcess::~PlayProcess() {
    if (pid_ > 0 && status_ < 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (outReader_.joinable()) outReader_.join();
    if (errReader_.joinable()) errReader_.join();
}

void PlayProcess::Read(int fd, std::string& into) {
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        const std::lock_guard lock(mutex_);
        into.append(buffer, size_t(n));
        arrived_.notify_all();
    }
    ::close(fd);
}

bool PlayProcess::WaitForLine(std::string_view text, std::chrono::milliseconds patience) {
    std::unique_lock lock(mutex_);
    // The search covers all output so far, so a line printed before the call counts too.
    return arrived_.wait_for(lock, patience, [&] { return out_.find(text) != std::string::npos; });
}

void PlayProcess::Close() {
    if (pid_ > 0 && status_ < 0) ::kill(pid_, SIGTERM);
}

int PlayProcess::Wait(std::chrono::milliseconds patience) {
    if (pid_ <= 0) return -1;
    if (status_ >= 0) return status_;
    const auto until = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // Death by a signal is told as a shell tells it: SIGTERM, 15, gives 143.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return status_;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // Recorded so that nothing signals or waits for the collected pid again; a later Wait returns
    // 137, not -1.
    status_ = 128 + SIGKILL;
    return -1;
}

std::string PlayProcess::Out() const {
    const std::lock_guard lock(mutex_);
    return out_;
}

std::string PlayProcess::Err() const {
    const std::lock_guard lock(mutex_);
    return err_;
}

}  // namespace gw
