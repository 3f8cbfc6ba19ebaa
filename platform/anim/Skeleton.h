#pragma once
// The bones an Animator drives: bone 0 is the animator's own object, every other bone is a
// descendant found by its name. Parents come before their children, so one pass in order
// gives every bone's world pose. The four limb chains name the bones that inverse
// kinematics turns to put a hand or a foot on its goal.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AvatarIKGoal.h"
#include "platform/core/Math.h"

namespace skid {

struct Skeleton {
    struct Bone {
        std::string name;
        int parent = -1;  // index of the parent bone; -1 only for bone 0
    };
    struct Chain {
        int upper = -1;  // thigh or upper arm; -1: the skeleton has no such limb
        int lower = -1;  // shin or forearm
        int end = -1;    // foot or hand
        // Which way the middle joint bends when the animated limb gives no hint (it is
        // straight), in the frame of the upper bone's parent: forward for a knee, back for an
        // elbow.
        Vec3 bend{0.0f, 0.0f, 1.0f};
        bool valid() const { return upper >= 0 && lower >= 0 && end >= 0; }
    };

    std::vector<Bone> bones;
    std::array<Chain, kIKGoalCount> chains{};

    int find(std::string_view name) const;
    const Chain& chain(AvatarIKGoal goal) const { return chains[static_cast<size_t>(goal)]; }
    // Empty when the bones are well formed; else what is wrong (for loaders to report).
    std::string problem() const;
};

} // namespace skid
