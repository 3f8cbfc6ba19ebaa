#pragma once
// What a particle system emits, apart from its run-time state: the designer's values, which a
// data file can hold and a system can take whole.
#include <cstdint>

#include "platform/core/Math.h"

namespace skid {

struct ParticleSettings {
    bool emitting = true;
    float rate = 20.0f;            // particles per second while emitting
    float lifetime = 1.5f;         // s
    float startSpeed = 1.0f;       // m/s along the emitter's up, spread by `spread`
    float spread = 25.0f;          // degrees off the emitter's up
    float startSize = 0.3f;        // m
    float endSize = 1.2f;          // m
    Vec4 startColor{0.8f, 0.8f, 0.8f, 0.6f};
    Vec3 gravity{0.0f, 0.4f, 0.0f};  // m/s², smoke rises a little
    // Share of the emitter's own velocity a new particle keeps: 0 leaves it where it was born
    // (a trail), 1 carries it along with the emitter (a plume that keeps up for a while).
    float inheritVelocity = 0.0f;
    int maxParticles = 200;
    uint32_t seed = 1;
};

} // namespace skid
