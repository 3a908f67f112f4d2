#include "engine/core/worker_pool.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <system_error>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace gw {

namespace {

constexpr int kRangesPerThread = 4;          // enough to even out agents that cost more than others
constexpr uint64_t kClosed = 0xffffffffull;  // a ticket's item half: no item left to claim
// How long a thread spins for the next job before it sleeps: a frame's phases come closer together than
// that, and waking a sleeping thread costs more than the spin: measured a third of a 1,000-NPC frame.
// The cost is that much CPU burnt after each job; a game loop waiting for its next frame sleeps.
constexpr auto kSpinTime = std::chrono::microseconds(1000);
constexpr int kSpinsPerClockRead = 64;

// A hint to the core that this is a spin: it saves power and leaves the bus to the other threads.
void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#elif defined(__aarch64__)
    __asm__ __volatile__("yield");
#endif
}

// Spins while busy() holds, and once the spin time is up, sleeps on `word` while it reads `seen`.
template <class Busy, class Word, class Value>
void SpinThenWait(Busy&& busy, Word& word, Value seen) {
    const auto deadline = std::chrono::steady_clock::now() + kSpinTime;
    for (uint32_t spin = 1; busy(); ++spin) {
        Relax();
        if (spin % kSpinsPerClockRead == 0 && std::chrono::steady_clock::now() > deadline) word.wait(seen);
    }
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

void WorkerPool::Run(int count, int grain, Call call, void* context) {
    if (count <= 0) return;
    const int size =
        std::max({1, grain, (count + Threads() * kRangesPerThread - 1) / (Threads() * kRangesPerThread)});
    if (workers_.empty() || count <= size) {
        call(context, 0, count, 0);
        return;
    }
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
    // The others' ranges, which may still run: the job and its items stay the caller's until then.
    for (int done = done_.load(); done != count; done = done_.load())
        SpinThenWait([&] { return done_.load() == done; }, done_, done);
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
        call_.load()(context_.load(), begin, end, worker);
        if (done_.fetch_add(end - begin) + (end - begin) == count) done_.notify_one();
    }
}

void WorkerPool::Work(int worker) {
    uint32_t seen = 0;
    for (;;) {
        SpinThenWait([&] { return generation_.load() == seen; }, generation_, seen);
        seen = generation_.load();
        if (stopping_.load()) return;
        TakeRanges(seen, worker);
    }
}

}  // namespace gw
