#pragma once

#include <array>
#include <chrono>
#include <string_view>

namespace gw {

class WorkerPool;

// The phases of World::Frame, in their order.
enum class FramePhase {
    Clocks,
    FirstFrames,
    Physics,
    Hooks,
    Routines,
    Agents,
    Animation,
    LateHooks,
    Record,
    EndOfFrame
};
inline constexpr int kFramePhases = 10;
inline constexpr std::array<std::string_view, kFramePhases> kFramePhaseNames{
    "clocks", "first_frames", "physics",    "hooks",  "routines",
    "agents", "animation",    "late_hooks", "record", "end_of_frame"};

// Where the frames' time goes on the thread that runs them: each phase's wall time and, of it, the time
// that thread spent waiting for the pool's other threads to finish their ranges of a job (a barrier).
// What is not waiting is the thread's own work: its share of the jobs and everything serial. Read by the
// benchmarks; a world without one pays nothing for it.
class FrameProfile {
  public:
    explicit FrameProfile(WorkerPool* pool = nullptr);

    void StartFrame();
    void EndPhase(FramePhase phase);  // the phase that just ended, in order

    long long Frames() const { return frames_; }
    double PhaseMs(FramePhase phase) const;  // a frame's mean
    double WaitMs(FramePhase phase) const;

  private:
    using Clock = std::chrono::steady_clock;

    WorkerPool* pool_;
    Clock::time_point lap_;
    std::chrono::nanoseconds waited_{0};
    std::array<std::chrono::nanoseconds, kFramePhases> phase_{}, wait_{};
    long long frames_ = 0;
};

}  // namespace gw
