// The engine's worker threads: a loop over items split into ranges that every thread takes from, for
// engine work whose items do not depend on one another (the crowd's per-agent phases).

#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <type_traits>
#include <vector>

namespace gw {

class WorkerPool {
  public:
    // At least one thread; the thread that calls ForEach is one of them, so one thread starts none.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    static int MachineThreads();  // the machine's cores, at least 1
    int Threads() const { return int(workers_.size()) + 1; }

    // Calls job(begin, end, worker) for ranges that together cover [0, count) once, and returns when all
    // are done. `worker` (below Threads()) names the thread, for scratch space of its own; which thread
    // gets which range is the scheduler's, so a job's results must not depend on it.
    template <class Job>
    void ForEach(int count, Job&& job) {
        Run(
            count,
            [](void* context, int begin, int end, int worker) {
                (*static_cast<std::remove_reference_t<Job>*>(context))(begin, end, worker);
            },
            &job);
    }

  private:
    using Call = void (*)(void* context, int begin, int end, int worker);

    void Run(int count, Call call, void* context);
    void TakeRanges(int worker);
    void Work(int worker);

    std::vector<std::thread> workers_;
    // The job under way, published by a new generation.
    Call call_ = nullptr;
    void* context_ = nullptr;
    int count_ = 0;
    int rangeSize_ = 1;
    std::atomic<int> nextRange_{0};
    std::atomic<int> busy_{0};  // workers still on this generation's job
    std::atomic<uint64_t> generation_{0};
    std::atomic<bool> stopping_{false};
};

}  // namespace gw
