#pragma once
// Runs body(0) ... body(count - 1) on the machine's cores and returns when all are done: for
// loading work whose items do not depend on one another (each writes only its own result),
// so the answer is the same however the items fall to the threads. The threads live only for
// the call; an exception thrown by an item is thrown again here once every thread has stopped.
#include <cstddef>
#include <functional>

namespace skid {

// `maxThreads` 0: one per core, the calling thread among them.
void parallelFor(size_t count, const std::function<void(size_t)>& body, unsigned maxThreads = 0);

} // namespace skid
