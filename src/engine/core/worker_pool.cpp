#include "engine/core/worker_pool.h"

#include <algorithm>

namespace gw {

namespace {

constexpr int kRangesPerThread = 4;  // enough to even out agents that cost more than others
constexpr int kSpins = 20000;        // phases follow one another closely: spin before sleeping

}  // namespace

WorkerPool::WorkerPool(int threads) {
    for (int worker = 1; worker < std::max(threads, 1); ++worker)
        workers_.emplace_back([this, worker] { Work(worker); });
}

WorkerPool::~WorkerPool() {
    stopping_.store(true);
    generation_.fetch_add(1);
    generation_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

int WorkerPool::MachineThreads() {
    return std::max(1, int(std::thread::hardware_concurrency()));
}

void WorkerPool::Run(int count, Call call, void* context) {
    if (count <= 0) return;
    if (workers_.empty()) {
        call(context, 0, count, 0);
        return;
    }
    call_ = call;
    context_ = context;
    count_ = count;
    rangeSize_ = std::max(1, (count + Threads() * kRangesPerThread - 1) / (Threads() * kRangesPerThread));
    nextRange_.store(0);
    busy_.store(int(workers_.size()));
    generation_.fetch_add(1);  // publishes the job above to the workers
    generation_.notify_all();
    TakeRanges(0);
    for (int spin = 0; busy_.load() != 0; ++spin) {
        if (spin > kSpins) {
            const int left = busy_.load();
            if (left != 0) busy_.wait(left);
        }
    }
}

void WorkerPool::TakeRanges(int worker) {
    for (;;) {
        const int begin = nextRange_.fetch_add(rangeSize_);
        if (begin >= count_) return;
        call_(context_, begin, std::min(begin + rangeSize_, count_), worker);
    }
}

void WorkerPool::Work(int worker) {
    uint64_t seen = 0;
    for (;;) {
        for (int spin = 0; generation_.load() == seen; ++spin) {
            if (spin > kSpins) generation_.wait(seen);
        }
        seen = generation_.load();
        if (stopping_.load()) return;
        TakeRanges(worker);
        if (busy_.fetch_sub(1) == 1) busy_.notify_one();
    }
}

}  // namespace gw
