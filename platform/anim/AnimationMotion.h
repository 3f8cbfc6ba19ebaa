#pragma once
// What a state plays: one clip, or a blend of motions along one float parameter (a 1D blend
// tree, which nests: the rider blends by speed, and each speed by steering). Between two
// neighbouring thresholds the two motions mix linearly; beyond the ends the end motion plays.
#include <memory>
#include <string>
#include <vector>

namespace skid {

class AnimationClip;

struct AnimationMotion {
    struct Child;

    std::shared_ptr<const AnimationClip> clip;  // a leaf
    int parameter = -1;                         // else a blend: index of its float parameter
    std::vector<Child> children;                // sorted by threshold

    bool isBlend() const { return parameter >= 0; }
};

struct AnimationMotion::Child {
    float threshold = 0.0f;
    AnimationMotion motion;
};

} // namespace skid
