#include "content/NodePathLayout.h"

#include <algorithm>
#include <cmath>

namespace skid {

std::vector<PathNodePlace> layoutPathNodes(const CentreLine& line, float spacing) {
    std::vector<PathNodePlace> nodes;
    if (line.samples().empty() || !(spacing > 0.0f)) return nodes;
    const int intervals = std::max(1, static_cast<int>(std::lround(line.length() / spacing)));
    const float step = line.length() / static_cast<float>(intervals);
    const int count = line.closed() ? intervals : intervals + 1;
    nodes.reserve(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        const CentreSample s = line.at(static_cast<float>(k) * step);
        nodes.push_back({s.position, s.forward, s.right, s.width, s.distance});
    }
    return nodes;
}

} // namespace skid
