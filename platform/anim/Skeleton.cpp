/*
 * Looks bones up by name and checks the ordering and limb rules that a one-pass pose walk and the
 * inverse kinematics depend on.
 */
#include "platform/anim/Skeleton.h"

#include <set>

namespace skid {

int Skeleton::find(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string Skeleton::problem() const {
    if (bones.empty()) return "a skeleton needs at least its root bone";
    // Views into the bones' own strings, which stay put during the call.
    std::set<std::string_view> names;
    for (size_t i = 0; i < bones.size(); ++i) {
        const Bone& b = bones[i];
        if (b.name.empty()) return "bone " + std::to_string(i) + " has no name";
        if (!names.insert(b.name).second) return "two bones are called \"" + b.name + "\"";
        if (i == 0 && b.parent != -1) return "the root bone \"" + b.name + "\" cannot have a parent";
        // Bone 3 may have parent 0, 1 or 2.
        if (i > 0 && (b.parent < 0 || b.parent >= static_cast<int>(i)))
            return "bone \"" + b.name + "\" must come after its parent";
    }
    for (const Chain& c : chains) {
        if (c.upper < 0 && c.lower < 0 && c.end < 0) continue;
        const int n = static_cast<int>(bones.size());
        // Bone 0 cannot be an upper bone, since the chain's bend is given in the frame of the
        // upper bone's parent. The range tests also guard the indexing below.
        if (!c.valid() || c.upper >= n || c.lower >= n || c.end >= n || c.upper == 0) return "a limb chain names a missing bone";
        if (bones[static_cast<size_t>(c.lower)].parent != c.upper || bones[static_cast<size_t>(c.end)].parent != c.lower)
            return "a limb chain must be three bones, each the parent of the next";
    }
    return {};
}

} // namespace skid
