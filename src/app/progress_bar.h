#pragma once

#include <chrono>
#include <ostream>

namespace gw {

// A one-line bar of a long run's progress on a terminal: it appears once the run has taken a second
// of real time, redraws at most ten times a second and is wiped when the run ends.
class ProgressBar {
  public:
    explicit ProgressBar(std::ostream& out) : out_(out), start_(std::chrono::steady_clock::now()) {}
    ~ProgressBar() { Clear(); }
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void Update(double done, double total);  // in simulated seconds
    void Clear();

  private:
    std::ostream& out_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDrawn_{};
    bool shown_ = false;
};

}  // namespace gw
