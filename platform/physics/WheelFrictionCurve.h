#pragma once

namespace skid {

// Tyre force per unit of wheel load against slip: rises from 0 to the extremum point,
// eases to the asymptote point, stays flat beyond. stiffness scales the whole curve.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    // Curve value (without stiffness) at |slip|; finite and >= 0 for any finite curve.
    float evaluate(float slip) const;
    // The largest value the curve reaches (without stiffness).
    float peak() const;
    // The most the tyre can give at |slip| in any mix with the other direction (without
    // stiffness): the peak until the slip passes it, then the curve itself (a sliding tyre).
    float available(float slip) const;
};

} // namespace skid
