/*
 * Finds a quantile by nearest rank in a sorted copy of the samples, which keep their recorded
 * order.
 */
#include "app/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace skid {

double FrameClock::quantileMs(double q) const {
    if (samples_.empty()) return 0.0;
    std::vector<double> sorted = samples_;
    std::sort(sorted.begin(), sorted.end());
    // Five samples at q 0.99 give position 3.96, which rounds to index 4, the slowest frame.
    const double pos = std::clamp(q, 0.0, 1.0) * static_cast<double>(sorted.size() - 1);
    return sorted[static_cast<size_t>(std::lround(pos))] * 1000.0;
}

} // namespace skid
