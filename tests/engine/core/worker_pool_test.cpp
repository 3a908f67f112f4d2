#include "engine/core/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace gw {
namespace {

// Every item once, from threads numbered below the pool's count, and all of it done on return; a loop
// after a loop (the crowd's phases) sees everything the first one wrote.
TEST(WorkerPoolTest, CoversEveryItemOnceOnAnyThreadCount) {
    for (int threads : {1, 2, 4, 15}) {
        WorkerPool pool(threads);
        EXPECT_EQ(pool.Threads(), threads);
        for (int count : {0, 1, 7, 1000}) {
            std::vector<int> visits(size_t(count), 0);
            std::atomic<bool> badWorker{false};
            pool.ForEach(count, 1, [&](int begin, int end, int worker) {
                if (worker < 0 || worker >= threads) badWorker = true;
                for (int i = begin; i < end; ++i)
                    ++visits[size_t(i)];
            });
            EXPECT_FALSE(badWorker);
            std::vector<int> doubled(size_t(count), 0);
            pool.ForEach(count, 1, [&](int begin, int end, int) {
                for (int i = begin; i < end; ++i)
                    doubled[size_t(i)] = visits[size_t(i)] * 2;
            });
            EXPECT_EQ(doubled, std::vector<int>(size_t(count), 2)) << threads << " threads, " << count;
        }
    }
}

TEST(WorkerPoolTest, NoThreadsBelowOne) {
    WorkerPool pool(0);
    EXPECT_EQ(pool.Threads(), 1);
    int sum = 0;
    pool.ForEach(3, 1, [&](int begin, int end, int) { sum += end - begin; });
    EXPECT_EQ(sum, 3);
}

}  // namespace
}  // namespace gw
