#pragma once
// Analytic two-bone inverse kinematics: an upper bone (thigh, upper arm) turning at its root
// joint, a lower bone (shin, forearm) turning at the middle joint, and the end (ankle, wrist)
// that should reach a target. Everything is in world space.
//
// The two bones keep their lengths. The middle joint bends in the plane through the root,
// the target and the hint (the animated middle joint, so the clip decides which way a knee
// points); when that plane is undefined (a straight limb pointing at the target) the
// fallback bend direction decides. The upper bone is turned so that its bend plane maps onto
// the new one, which keeps the middle joint a hinge: a knee never bends sideways or backwards.
// A target out of reach stretches the limb straight towards it; one at the root folds it as
// far as the lengths allow. Non-finite or degenerate input leaves the chain as it was.
#include "platform/core/Math.h"

namespace skid {

struct TwoBoneChain {
    Vec3 upperPos{0.0f};
    Quat upperRot{1, 0, 0, 0};
    Vec3 lowerPos{0.0f};
    Quat lowerRot{1, 0, 0, 0};
    Vec3 endPos{0.0f};
};

struct TwoBoneSolution {
    Quat upperRot{1, 0, 0, 0};  // new world rotations
    Quat lowerRot{1, 0, 0, 0};
    Vec3 lowerPos{0.0f};        // where the middle joint and the end now are
    Vec3 endPos{0.0f};
};

TwoBoneSolution solveTwoBoneIK(const TwoBoneChain& chain, const Vec3& target, const Vec3& hint,
                               const Vec3& fallbackBend);

} // namespace skid
