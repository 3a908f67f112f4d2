#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace gw {

// `grimwalk play` as its own process on a test's X server, its output read as it comes.
class PlayProcess {
  public:
    // How long a test waits for what should come at once; long, for slow and busy machines.
    static constexpr std::chrono::seconds kPatience{30};

    PlayProcess(const std::vector<std::string>& arguments, const std::string& display);
    ~PlayProcess();  // a run still going is killed
    PlayProcess(const PlayProcess&) = delete;
    PlayProcess& operator=(const PlayProcess&) = delete;

    // Waits until a line of the game's log (its standard output) holds the text.
    bool WaitForLine(std::string_view text, std::chrono::milliseconds patience = kPatience);
    // Asks it to end, as closing its window does.
    void Close();
    // Its exit status once it has ended, or -1 when it did not in time (it is killed then).
    int Wait(std::chrono::milliseconds patience = kPatience);

    std::string Out() const;
    std::string Err() const;

  private:
    void Read(int fd, std::string& into);

    int pid_ = -1;
    int status_ = -1;
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::string out_, err_;
    std::thread outReader_, errReader_;
};

}  // namespace gw
