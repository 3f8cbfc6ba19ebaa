/*
 * Samples key-framed tracks into a pose. timeAt() maps normalised time to clip seconds, and
 * sampleTrack() reads the three channels at such a time through keyAt(), which needs keys sorted
 * by time.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace skid {

namespace {

// Index of the last key at or before `time` and the fraction towards the next one.
template <class Key>
size_t keyAt(const std::vector<Key>& keys, float time, float& fraction) {
    fraction = 0.0f;
    if (keys.size() < 2 || time <= keys.front().time) return 0;
    if (time >= keys.back().time) return keys.size() - 1;
    // The early returns keep `next` off both ends, so i and i + 1 are valid. With keys at 0, 1 and
    // 3, time 1.5 gives i = 1 and fraction 0.25.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const size_t i = static_cast<size_t>(next - keys.begin()) - 1;
    const float span = keys[i + 1].time - keys[i].time;
    fraction = span > 0.0f ? (time - keys[i].time) / span : 0.0f;
    return i;
}

Quat sampleRotation(const std::vector<AnimationClip::RotationKey>& keys, float time) {
    if (keys.empty()) return Quat(1, 0, 0, 0);
    float f;
    const size_t i = keyAt(keys, time, f);
    // At the last key the fraction is 0, and this test keeps keys[i + 1] from being read past the
    // end.
    return f > 0.0f ? slerp(keys[i].value, keys[i + 1].value, f) : keys[i].value;
}

Vec3 sampleVector(const std::vector<AnimationClip::VectorKey>& keys, float time, const Vec3& none) {
    if (keys.empty()) return none;
    float f;
    const size_t i = keyAt(keys, time, f);
    return f > 0.0f ? skid::lerp(keys[i].value, keys[i + 1].value, f) : keys[i].value;
}

} // namespace

float AnimationClip::timeAt(float normalized) const {
    if (!std::isfinite(normalized)) return 0.0f;
    // Floor also wraps negative values: -0.25 becomes 0.75.
    if (loop) return (normalized - std::floor(normalized)) * length;
    return std::clamp(normalized, 0.0f, 1.0f) * length;
}

void AnimationClip::sampleTrack(size_t t, float time, size_t bone, float weight, AnimationPose& pose) const {
    const Track& track = tracks[t];
    pose.add(bone, sampleRotation(track.rotation, time), sampleVector(track.offset, time, Vec3(0.0f)),
             sampleVector(track.scale, time, Vec3(1.0f)), weight);
}

} // namespace skid
