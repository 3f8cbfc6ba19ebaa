/*
 * Spreads nodes evenly along a centre line by rounding the wanted spacing to a whole number of
 * equal intervals. Counting and placing share that rounding, so they agree.
 */
#include "content/NodePathLayout.h"

#include <algorithm>
#include <cmath>

namespace skid {

namespace {

int intervalsOf(const CentreLine& line, float spacing) {
    // A length of 103 at spacing 10 gives 10 intervals of 10.3. At least one is kept, so the step
    // never divides by zero.
    return std::max(1, static_cast<int>(std::lround(line.length() / spacing)));
}

} // namespace

int pathNodeCount(const CentreLine& line, float spacing) {
    // Written as a negation so that a NaN spacing is refused too.
    if (line.samples().empty() || !(spacing > 0.0f)) return 0;
    const int intervals = intervalsOf(line, spacing);
    return line.closed() ? intervals : intervals + 1;
}

std::vector<PathNodePlace> layoutPathNodes(const CentreLine& line, float spacing) {
    std::vector<PathNodePlace> nodes;
    const int count = pathNodeCount(line, spacing);
    if (count == 0) return nodes;
    const float step = line.length() / static_cast<float>(intervalsOf(line, spacing));
    nodes.reserve(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        const CentreSample s = line.at(static_cast<float>(k) * step);
        nodes.push_back({s.position, s.forward, s.right, s.width, s.distance});
    }
    return nodes;
}

} // namespace skid
