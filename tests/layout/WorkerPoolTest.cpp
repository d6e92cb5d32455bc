#include "layout/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

// Every part of every task runs exactly once and is done when run() returns, whether the pool
// has helpers or none, for tasks of no parts, of fewer parts than threads and of many more.
TEST(WorkerPool, RunsEveryPartOnceBeforeReturning) {
    for (int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        WorkerPool pool(threads);
        EXPECT_EQ(pool.threads(), threads);
        for (int task = 0; task < 200; ++task) {
            const int parts = task % 19;
            std::vector<std::atomic<int>> runs(static_cast<size_t>(parts));
            pool.run(parts, [&runs](int p) { runs[static_cast<size_t>(p)].fetch_add(1); });
            for (int p = 0; p < parts; ++p) {
                ASSERT_EQ(runs[static_cast<size_t>(p)].load(), 1)
                    << "task " << task << " part " << p;
            }
        }
    }
}
