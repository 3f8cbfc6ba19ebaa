#pragma once
// Camera-facing particles (tyre smoke, dust, exhaust). Particles live in world space, so a
// moving emitter leaves a trail; each frame they are written into a vertex-alpha mesh drawn
// by a MeshRenderer on the same object, which this component adds when missing.
// Soft fade: alpha follows startColor.a * (1 - age / lifetime) with a quick fade-in.
// Particles born within one frame are spread along the way the emitter moved in it, so a
// fast emitter leaves an even trail rather than a clump per frame. Where effects do not run
// (Renderer::effectsRun) it holds no particles and does nothing.
#include <memory>
#include <random>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSettings.h"

namespace skid {

class ParticleSystem : public Component, public ParticleSettings {
public:
    // Takes every designer value at once (the seed included).
    void configure(const ParticleSettings& s) { static_cast<ParticleSettings&>(*this) = s; }

    // Adds `count` particles at once (a puff on landing), where the emitter is now.
    void emit(int count);
    void clear();
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // The quads of the live particles. Headless they are built only when asked for here.
    const std::shared_ptr<Mesh>& mesh();
    // Advances the particles by dt (update() does this with the frame's dt).
    void simulate(float dt);

protected:
    void onCreated() override;
    void update() override;
    void lateUpdate() override;

private:
    struct Particle {
        Vec3 position, velocity;
        float age;
    };
    // A particle at `from` (the emitter's place this frame, or on the way to it); none when
    // the system is full.
    Particle* spawn(const Vec3& from);
    void rebuildMesh();

    std::vector<Particle> particles_;
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
    bool meshStale_ = false;
    std::minstd_rand rng_;
    float pending_ = 0.0f;  // fractional particles carried to the next frame
    Vec3 lastPosition_{0.0f};  // the emitter's place at the end of the last simulated frame
    Vec3 emitterVelocity_{0.0f};
    bool moved_ = false;       // lastPosition_ holds a place (not before the first frame)
    bool runs_ = true;         // effects run in this engine (taken at creation)
};

} // namespace skid
