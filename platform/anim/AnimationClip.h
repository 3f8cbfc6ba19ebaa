#pragma once
// A key-framed animation: per bone, rotation keys (relative to the bind pose), position
// offset keys (the root's offset moves the whole body) and scale keys, each track with its
// own key times. Between keys rotations turn along the shortest arc and vectors move in a
// straight line; before the first key and after the last a track holds its end value.
// Bones are named here and bound to a skeleton's indices by whoever plays the clip.
#include <string>
#include <vector>

#include "platform/anim/AnimationPose.h"

namespace skid {

class AnimationClip {
public:
    struct RotationKey {
        float time;
        Quat value;
    };
    struct VectorKey {
        float time;
        Vec3 value;
    };
    struct Track {
        std::string bone;
        std::vector<RotationKey> rotation;
        std::vector<VectorKey> offset;
        std::vector<VectorKey> scale;
    };

    std::string name;
    float length = 1.0f;  // s, > 0
    bool loop = true;
    std::vector<Track> tracks;

    // The clip's time at a state's normalised time (0 ... 1 is one pass; a looping clip
    // wraps, one that does not holds its last frame).
    float timeAt(float normalized) const;
    // Adds track `t` at `time` with `weight` to bone `bone` of the pose.
    void sampleTrack(size_t t, float time, size_t bone, float weight, AnimationPose& pose) const;
};

} // namespace skid
