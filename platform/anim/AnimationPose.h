#pragma once
// A pose of a skeleton relative to its bind pose: per bone a rotation (applied after the bind
// rotation), an offset added to the bind position and a factor on the bind scale. The blend
// is a weighted sum over clips: rotations are summed in one hemisphere and normalised, so any
// number of clips blend in one pass without a stack of poses.
#include <vector>

#include "platform/core/Math.h"

namespace skid {

struct AnimationPose {
    std::vector<Quat> rotation;
    std::vector<Vec3> offset;
    std::vector<Vec3> scale;

    size_t size() const { return rotation.size(); }
    // The bind pose itself (no change) for n bones.
    void reset(size_t n);
    // All zero, ready to receive weighted samples with add().
    void clear(size_t n);
    void add(size_t bone, const Quat& r, const Vec3& o, const Vec3& s, float weight);
    // Ends a weighted sum: unit rotations (a bone nothing touched stays as bound).
    void finish();
    // this = lerp(this, other, t) bone by bone.
    void blendTowards(const AnimationPose& other, float t);
};

} // namespace skid
