#pragma once
// The road's centre line: a Catmull-Rom curve through the control points, resampled at even
// arc length so road cross-sections and path nodes are spread evenly however the designer
// spaced the points. Width and banking are interpolated linearly between points.
#include <vector>

#include "content/TrackData.h"

namespace skid {

struct CentreSample {
    Vec3 position{0.0f};   // road centre, m
    Vec3 forward{0, 0, 1};  // unit tangent
    Vec3 right{1, 0, 0};    // unit, horizontal (banking not applied)
    float distance = 0.0f;  // m from the first point
    float width = 0.0f;
    float banking = 0.0f;
    int point = 0;          // control point the sample follows (its segment's start)
    bool bridge = false;
};

class CentreLine {
public:
    // `spacing` > 0: the distance between samples (the last interval may be shorter).
    CentreLine(const TrackData& track, float spacing);

    const std::vector<CentreSample>& samples() const { return samples_; }
    float length() const { return length_; }
    bool closed() const { return closed_; }
    // Interpolated sample at `distance` metres (clamped for an open line, wrapped for a loop).
    CentreSample at(float distance) const;

    // Right vector tilted by the banking: the direction across the road surface.
    static Vec3 acrossRoad(const CentreSample& s);
    // Up vector of the banked road surface.
    static Vec3 roadUp(const CentreSample& s);

private:
    std::vector<CentreSample> samples_;
    float length_ = 0.0f;
    bool closed_ = false;
};

} // namespace skid
