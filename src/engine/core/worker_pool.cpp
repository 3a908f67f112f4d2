#include "engine/core/worker_pool.h"

#include <sched.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace gw {

namespace {

constexpr int kRangesPerThread = 4;          // enough to even out agents that cost more than others
constexpr uint64_t kClosed = 0xffffffffull;  // a ticket's item half: no item left to claim
// A job whose items take less than this on one thread runs on the caller alone: waking the others and
// waiting for the last of them costs about as much as it would save.
constexpr double kSplitWorthNs = 20e3;
// A thread that ran out of ranges waits for the next job as long as the caller went on alone before it
// the last times. It spins through a short wait (with a margin). A longer one it rests through, in short
// naps, and wakes on its own a little before the job is due, to spin for it: woken by the job instead,
// it would come tens of microseconds late to every job after a long serial stretch. A wait longer
// still is the loop standing (a paused game, a frame waiting for its time): it sleeps until the job
// wakes it. Past its margin a thread sleeps until woken, too.
constexpr double kLongestSpinNs = 100e3;
constexpr double kLongestRestNs = 2e6;
constexpr double kSpinMargin = 1.5;
constexpr double kWakeUpNs = 50e3;                     // a shorter spin is never worth the wake-up it risks
constexpr double kEarlyWakeShare = 0.75;               // of the expected wait rested through, less a wake-up
constexpr auto kNap = std::chrono::microseconds(100);  // how late a resting thread may see a job
constexpr double kNewestWeight = 0.25;                 // of the last measure, in a job's history
// The caller waits for the others' ranges of the job it is in, which are running: it spins that long.
constexpr auto kBarrierSpin = std::chrono::microseconds(1000);
constexpr int kSpinsPerClockRead = 64;

// A hint to the core that this is a spin: it saves power and leaves the bus to the other threads.
void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#elif defined(__aarch64__)
    __asm__ __volatile__("yield");
#endif
}

// Spins while busy() holds, and once `spin` is up, sleeps on `word` while it reads `seen`.
template <class Busy, class Word, class Value>
void SpinThenWait(Busy&& busy, Word& word, Value seen, std::chrono::nanoseconds spin) {
    const auto deadline = std::chrono::steady_clock::now() + spin;
    for (uint32_t tries = 1; busy(); ++tries) {
        Relax();
        if (tries % kSpinsPerClockRead == 0 && std::chrono::steady_clock::now() > deadline) word.wait(seen);
    }
}

void Blend(double& average, double measured) {
    average = average == 0 ? measured : average + kNewestWeight * (measured - average);
}

double Ns(std::chrono::steady_clock::duration d) {
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count());
}

}  // namespace

// A thread the system cannot start (no room for its stack) leaves the work to those there are: what a
// job computes is the same on any count.
WorkerPool::WorkerPool(int threads) {
    try {
        for (int worker = 1; worker < std::max(threads, 1); ++worker)
            workers_.emplace_back([this, worker] { Work(worker); });
    } catch (const std::system_error&) {
    }
}

WorkerPool::~WorkerPool() {
    stopping_.store(true);
    generation_.fetch_add(1);
    generation_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

// The cores this process may run on (a container's or taskset's share), else all the machine has.
int WorkerPool::MachineThreads() {
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(1, CPU_COUNT(&cores));
    return std::max(1, int(std::thread::hardware_concurrency()));
}

WorkerPool::JobHistory& WorkerPool::HistoryOf(Call call) {
    // Open addressing on the call's address; a full table shares its last slot, which only blurs the
    // figures of the jobs past the 64th place that runs one.
    const size_t start = (reinterpret_cast<uintptr_t>(call) >> 4) % kHistories;
    for (size_t i = 0; i < kHistories; ++i) {
        JobHistory& history = histories_[(start + i) % kHistories];
        if (history.call == call) return history;
        if (history.call == nullptr) {
            history.call = call;
            return history;
        }
    }
    return histories_[start];
}

void WorkerPool::Run(int count, int grain, Call call, void* context) {
    if (count <= 0) return;
    const int size =
        std::max({1, grain, (count + Threads() * kRangesPerThread - 1) / (Threads() * kRangesPerThread)});
    JobHistory& history = HistoryOf(call);
    const bool small = history.serialNs > 0 && history.serialNs < kSplitWorthNs;
    const Clock::time_point start = Clock::now();
    if (workers_.empty() || count <= size || small) {
        call(context, 0, count, 0);
        Blend(history.serialNs, Ns(Clock::now() - start));
        return;
    }
    if (previous_ != nullptr) {
        Blend(previous_->gapAfterNs, Ns(start - previousEnd_));
        previous_->gapKnown = true;
    }
    RunSplit(count, size, call, context, history);
    previous_ = &history;
    previousEnd_ = Clock::now();
}

void WorkerPool::RunSplit(int count, int size, Call call, void* context, JobHistory& history) {
    // How the others wait once they run out of ranges: by the caller's time alone after this job.
    const double gap = history.gapKnown ? history.gapAfterNs : kLongestSpinNs;
    if (gap * kSpinMargin <= kLongestSpinNs) {
        restNs_.store(0);
        spinNs_.store(int64_t(std::max(gap * kSpinMargin, kWakeUpNs)));
    } else if (gap > kLongestRestNs) {
        restNs_.store(0);
        spinNs_.store(0);
    } else {
        const double rest = std::max(0.0, gap * kEarlyWakeShare - kWakeUpNs);
        restNs_.store(int64_t(rest));
        spinNs_.store(int64_t(gap * kSpinMargin - rest));
    }
    ownItems_ = 0;
    ownTime_ = {};
    const uint32_t generation = generation_.load() + 1;
    ticket_.store(uint64_t(generation) << 32 | kClosed);  // before the job changes under a late worker
    call_.store(call);
    context_.store(context);
    count_.store(count);
    rangeSize_.store(size);
    done_.store(0);
    ticket_.store(uint64_t(generation) << 32);
    generation_.store(generation);
    generation_.notify_all();
    TakeRanges(generation, 0);
    if (ownItems_ > 0) Blend(history.serialNs, Ns(ownTime_) / ownItems_ * count);
    // The others' ranges, which may still run: the job and its items stay the caller's until then.
    const Clock::time_point waiting = measuringWaits_ ? Clock::now() : Clock::time_point{};
    for (int done = done_.load(); done != count; done = done_.load())
        SpinThenWait([&] { return done_.load() == done; }, done_, done, kBarrierSpin);
    if (measuringWaits_) waited_ += Clock::now() - waiting;
}

void WorkerPool::TakeRanges(uint32_t generation, int worker) {
    const uint64_t mine = uint64_t(generation) << 32;
    for (;;) {
        uint64_t ticket = ticket_.load();
        if ((ticket & ~kClosed) != mine) return;  // a job this worker came too late for
        // Read after the ticket: should the job change meanwhile, so does the ticket, and the claim fails.
        const int begin = int(ticket & kClosed), count = count_.load(), size = rangeSize_.load();
        if (begin >= count) return;
        if (!ticket_.compare_exchange_strong(ticket, ticket + uint64_t(size))) continue;
        const int end = std::min(begin + size, count);
        if (worker == 0) {
            const Clock::time_point start = Clock::now();
            call_.load()(context_.load(), begin, end, worker);
            ownTime_ += Clock::now() - start;
            ownItems_ += end - begin;
        } else {
            call_.load()(context_.load(), begin, end, worker);
        }
        if (done_.fetch_add(end - begin) + (end - begin) == count) done_.notify_one();
    }
}

void WorkerPool::Work(int worker) {
#ifdef __linux__
    prctl(PR_SET_TIMERSLACK, 1UL);  // a rest ends when it was meant to, not up to 50 us later
#endif
    uint32_t seen = 0;
    for (;;) {
        const auto restUntil = Clock::now() + std::chrono::nanoseconds(restNs_.load());
        for (auto now = Clock::now(); now < restUntil && generation_.load() == seen; now = Clock::now())
            std::this_thread::sleep_for(std::min<Clock::duration>(kNap, restUntil - now));
        SpinThenWait([&] { return generation_.load() == seen; }, generation_, seen,
                     std::chrono::nanoseconds(spinNs_.load()));
        seen = generation_.load();
        if (stopping_.load()) return;
        TakeRanges(seen, worker);
    }
}

}  // namespace gw
