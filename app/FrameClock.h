#pragma once
// Wall-clock frame times of a windowed run, for the report's median and 99th percentile.
#include <vector>

namespace skid {

class FrameClock {
public:
    void add(double seconds) { samples_.push_back(seconds); }
    bool empty() const { return samples_.empty(); }
    // Milliseconds at quantile q (0 ... 1) of the frames so far.
    double quantileMs(double q) const;

private:
    std::vector<double> samples_;
};

} // namespace skid
