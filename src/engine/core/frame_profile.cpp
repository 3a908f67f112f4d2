/*
 * Splits each frame's wall time, and the time spent waiting on the worker pool, among the phases
 * by subtracting successive readings. StartFrame takes the first reading, so it must run before
 * that frame's EndPhase calls.
 */
#include "engine/core/frame_profile.h"

#include "engine/core/worker_pool.h"

namespace gw {

FrameProfile::FrameProfile(WorkerPool* pool) : pool_(pool) {
    if (pool_ != nullptr) pool_->MeasureWaits(true);
}

void FrameProfile::StartFrame() {
    ++frames_;
    lap_ = Clock::now();
    if (pool_ != nullptr) waited_ = pool_->Waited();
}

void FrameProfile::EndPhase(FramePhase phase) {
    const Clock::time_point now = Clock::now();
    phase_[size_t(phase)] += now - lap_;
    lap_ = now;
    if (pool_ == nullptr) return;
    const std::chrono::nanoseconds waited = pool_->Waited();
    // Waited() is a running total; only its growth since the last reading belongs to this phase.
    wait_[size_t(phase)] += waited - waited_;
    waited_ = waited;
}

double FrameProfile::PhaseMs(FramePhase phase) const {
    // Before the first frame the mean is 0, which avoids dividing by zero.
    return frames_ == 0
               ? 0
               : std::chrono::duration<double, std::milli>(phase_[size_t(phase)]).count() / double(frames_);
}

double FrameProfile::WaitMs(FramePhase phase) const {
    return frames_ == 0
               ? 0
               : std::chrono::duration<double, std::milli>(wait_[size_t(phase)]).count() / double(frames_);
}

}  // namespace gw
