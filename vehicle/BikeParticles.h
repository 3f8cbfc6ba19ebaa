#pragma once
#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"

namespace skid {

struct BikeParticles {
    // Template of the per-wheel brake/dust particle object; empty means no wheel particles.
    Prefab brakeParticlePrefab;
    ParticleSystem* shiftParticle1 = nullptr;  // boost exhaust
    ParticleSystem* shiftParticle2 = nullptr;
};

} // namespace skid
