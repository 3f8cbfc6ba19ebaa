// Loading work shared across the cores: every item runs exactly once whatever the thread
// count, and an item's exception reaches the caller only after every thread has stopped.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "platform/core/ParallelFor.h"

namespace skid {
namespace {

TEST(ParallelFor, RunsEveryItemOnceWhateverTheThreads) {
    for (const size_t count : {size_t{0}, size_t{1}, size_t{3}, size_t{1000}})
        for (const unsigned threads : {0u, 1u, 2u, 64u}) {
            std::vector<std::atomic<int>> runs(count);
            parallelFor(count, [&](size_t i) { ++runs[i]; }, threads);
            for (size_t i = 0; i < count; ++i) ASSERT_EQ(runs[i].load(), 1) << "item " << i << " of " << count;
        }
}

TEST(ParallelFor, AnItemsErrorReachesTheCallerAfterTheOthersStop) {
    std::atomic<int> running{0};
    EXPECT_THROW(parallelFor(
                     200,
                     [&](size_t i) {
                         ++running;
                         if (i == 7) {
                             --running;
                             throw std::runtime_error("bad piece");
                         }
                         --running;
                     },
                     4),
                 std::runtime_error);
    EXPECT_EQ(running.load(), 0);  // no item still going once the call has returned
}

} // namespace
} // namespace skid
