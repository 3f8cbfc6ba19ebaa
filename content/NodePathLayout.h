#pragma once
// Where a track's path nodes stand: evenly along the centre line, about `spacing` metres
// apart, the first at the first point and (on an open road) the last at the last point.
// A loop does not repeat its first node at the end.
#include <vector>

#include "content/CentreLine.h"

namespace skid {

struct PathNodePlace {
    Vec3 position{0.0f};   // on the road centre, m
    Vec3 forward{0, 0, 1};
    Vec3 right{1, 0, 0};
    float width = 0.0f;    // road width there, m
    float distance = 0.0f;  // m along the centre line
};

std::vector<PathNodePlace> layoutPathNodes(const CentreLine& line, float spacing);
// How many nodes layoutPathNodes places, without placing them.
int pathNodeCount(const CentreLine& line, float spacing);

} // namespace skid
