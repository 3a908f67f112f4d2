// The engine's worker threads: a loop over items split into ranges that every thread takes from, for
// engine work whose items do not depend on one another (the crowd's per-agent phases).

#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <type_traits>
#include <vector>

namespace gw {

class WorkerPool {
  public:
    // At least one thread; the thread that calls ForEach is one of them, so one thread starts none. Fewer
    // when the system cannot start them all.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    static int MachineThreads();  // the cores this process may use, at least 1
    int Threads() const { return int(workers_.size()) + 1; }

    // While on, the time the calling thread spends waiting for the other threads' ranges is summed.
    void MeasureWaits(bool on) { measuringWaits_ = on; }
    std::chrono::nanoseconds Waited() const { return waited_; }

    // Calls job(begin, end, worker) for ranges of at least `grain` items (but the last) that together
    // cover [0, count) once, and returns when all are done: a grain that waking a thread is worth. `worker`
    // (below Threads()) names the thread, for scratch space of its own; which thread gets which range is the
    // scheduler's, so a job's results must not depend on it. One caller at a time.
    template <class Job>
    void ForEach(int count, int grain, Job&& job) {
        Run(
            count, grain,
            [](void* context, int begin, int end, int worker) {
                (*static_cast<std::remove_reference_t<Job>*>(context))(begin, end, worker);
            },
            &job);
    }

  private:
    using Call = void (*)(void* context, int begin, int end, int worker);
    using Clock = std::chrono::steady_clock;

    // What a job (known by its call: one per place that runs one) came to the last times it ran: what it
    // would cost on one thread, and how long the caller went on alone before its next job. They decide
    // whether it is worth splitting, and how long the other threads spin for the next one before they
    // sleep. They only decide which thread runs what, never what a job computes.
    struct JobHistory {
        Call call = nullptr;
        double serialNs = 0;  // 0: not measured yet
        double gapAfterNs = 0;
        bool gapKnown = false;
    };
    static constexpr int kHistories = 64;

    void Run(int count, int grain, Call call, void* context);
    void RunSplit(int count, int size, Call call, void* context, JobHistory& history);
    JobHistory& HistoryOf(Call call);
    void TakeRanges(uint32_t generation, int worker);
    void Work(int worker);

    std::vector<std::thread> workers_;
    // The job under way. A worker claims a range by moving the ticket (the generation in the high half,
    // the next item in the low half) on, so one that wakes late for a finished job claims nothing, and
    // the job's fields cannot change under a claimed range: the job is not done until that range is.
    std::atomic<Call> call_{nullptr};
    std::atomic<void*> context_{nullptr};
    std::atomic<int> count_{0};
    std::atomic<int> rangeSize_{1};
    std::atomic<uint64_t> ticket_{0};
    std::atomic<int> done_{0};  // items finished
    std::atomic<uint32_t> generation_{0};
    std::atomic<bool> stopping_{false};
    // How a thread that ran out of ranges waits for the next job: it rests that long, then spins that
    // long, then sleeps until the job wakes it.
    std::atomic<int64_t> restNs_{0};
    std::atomic<int64_t> spinNs_{0};

    // The caller's own, read by no other thread.
    std::array<JobHistory, kHistories> histories_{};
    JobHistory* previous_ = nullptr;  // the job that ended last, and when
    Clock::time_point previousEnd_{};
    int ownItems_ = 0;  // the caller's share of the job under way, and its time
    Clock::duration ownTime_{};
    bool measuringWaits_ = false;
    std::chrono::nanoseconds waited_{0};
};

// WorkerPool::ForEach on `pool`, or the whole job as one range on this thread when there is no pool.
template <class Job>
void ForEachOn(WorkerPool* pool, int count, int grain, Job&& job) {
    if (pool != nullptr) {
        pool->ForEach(count, grain, job);
    } else if (count > 0) {
        job(0, count, 0);
    }
}

}  // namespace gw
