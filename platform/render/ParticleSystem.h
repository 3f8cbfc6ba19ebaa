#pragma once
// Camera-facing particles (tyre smoke, dust, exhaust). Particles live in world space, so a
// moving emitter leaves a trail; each frame they are written into a vertex-alpha mesh drawn
// by a MeshRenderer on the same object, which this component adds when missing.
// Soft fade: alpha follows startColor.a * (1 - age / lifetime) with a quick fade-in.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace skid {

class ParticleSystem : public Component {
public:
    bool emitting = true;
    float rate = 20.0f;            // particles per second while emitting
    float lifetime = 1.5f;         // s
    float startSpeed = 1.0f;       // m/s along the emitter's up, spread by `spread`
    float spread = 25.0f;          // degrees off the emitter's up
    float startSize = 0.3f;        // m
    float endSize = 1.2f;          // m
    Vec4 startColor{0.8f, 0.8f, 0.8f, 0.6f};
    Vec3 gravity{0.0f, 0.4f, 0.0f};  // m/s², smoke rises a little
    int maxParticles = 200;
    uint32_t seed = 1;

    // Adds `count` particles at once (a puff on landing).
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
    void spawn();
    void rebuildMesh();

    std::vector<Particle> particles_;
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
    bool meshStale_ = false;
    std::minstd_rand rng_;
    float pending_ = 0.0f;  // fractional particles carried to the next frame
};

} // namespace skid
