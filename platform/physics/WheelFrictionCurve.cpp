#include "platform/physics/WheelFrictionCurve.h"

#include <algorithm>
#include <cmath>

namespace skid {

// Two smooth segments: a parabola that leaves 0 with slope 2·ye/xe and is flat at the
// extremum, then a cubic ease (flat at both ends) down or up to the asymptote. Degenerate
// curves (xe <= 0, xa <= xe) step straight to the next point instead of dividing by zero.
float WheelFrictionCurve::evaluate(float slip) const {
    const float s = std::fabs(slip);
    if (!std::isfinite(s)) return std::max(0.0f, std::isfinite(asymptoteValue) ? asymptoteValue : 0.0f);
    const float xe = std::max(0.0f, extremumSlip);
    const float ye = std::max(0.0f, extremumValue);
    const float ya = std::max(0.0f, asymptoteValue);
    const float xa = asymptoteSlip;
    float value;
    if (s <= xe) {
        const float q = xe > 0.0f ? s / xe : 1.0f;
        value = ye * (2.0f * q - q * q);
    } else if (s < xa && xa > xe) {
        const float q = (s - xe) / (xa - xe);
        value = ye + (ya - ye) * (3.0f * q * q - 2.0f * q * q * q);
    } else {
        value = ya;
    }
    return std::isfinite(value) ? std::max(0.0f, value) : 0.0f;
}

float WheelFrictionCurve::peak() const { return std::max({0.0f, extremumValue, asymptoteValue}); }

float WheelFrictionCurve::available(float slip) const {
    const float peakSlip = extremumValue >= asymptoteValue ? extremumSlip : asymptoteSlip;
    const float s = std::fabs(slip);
    return std::isfinite(s) && std::isfinite(peakSlip) ? evaluate(std::max(s, peakSlip)) : evaluate(s);
}

} // namespace skid
