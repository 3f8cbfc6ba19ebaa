/*
 * Builds a pose as a weighted sum: clear() zeroes it, add() runs per bone and sample, and finish()
 * makes the rotations unit length. Offsets and scales are not divided by anything, so a bone's
 * weights must sum to 1.
 */
#include "platform/anim/AnimationPose.h"

namespace skid {

void AnimationPose::reset(size_t n) {
    rotation.assign(n, Quat(1, 0, 0, 0));
    offset.assign(n, Vec3(0.0f));
    scale.assign(n, Vec3(1.0f));
}

void AnimationPose::clear(size_t n) {
    rotation.assign(n, Quat(0, 0, 0, 0));
    offset.assign(n, Vec3(0.0f));
    scale.assign(n, Vec3(0.0f));
}

void AnimationPose::add(size_t bone, const Quat& r, const Vec3& o, const Vec3& s, float weight) {
    Quat& sum = rotation[bone];
    // q and -q are one rotation: keep every sample in the sum's hemisphere.
    const float sign = glm::dot(sum, r) < 0.0f ? -1.0f : 1.0f;
    sum += r * (weight * sign);
    offset[bone] += o * weight;
    scale[bone] += s * weight;
}

void AnimationPose::finish() {
    for (Quat& q : rotation) {
        // A sum near zero has no direction, and dividing by its length would give infinities or
        // NaN.
        const float len = glm::length(q);
        q = len > 1e-6f ? q / len : Quat(1, 0, 0, 0);
    }
}

void AnimationPose::blendTowards(const AnimationPose& other, float t) {
    for (size_t i = 0; i < rotation.size() && i < other.size(); ++i) {
        rotation[i] = slerp(rotation[i], other.rotation[i], t);
        offset[i] = skid::lerp(offset[i], other.offset[i], t);
        scale[i] = skid::lerp(scale[i], other.scale[i], t);
    }
}

} // namespace skid
