#include "platform/render/ParticleSystem.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

namespace skid {

namespace {

// Faster than anything rides: the emitter was put somewhere else, and leaves no trail there.
constexpr float kTeleportSpeed = 200.0f;  // m/s

} // namespace

void ParticleSystem::onCreated() {
    rng_.seed(seed);
    MeshRenderer::forEffect(gameObject(), mesh_, Texture::softDisc());
    const Renderer* renderer = engine().system<Renderer>();
    runs_ = !renderer || renderer->effectsRun();
}

void ParticleSystem::emit(int count) {
    if (!runs_) return;
    for (int i = 0; i < count; ++i) spawn(transform().position());
}

void ParticleSystem::clear() {
    particles_.clear();
    pending_ = 0.0f;
}

ParticleSystem::Particle* ParticleSystem::spawn(const Vec3& from) {
    if (static_cast<int>(particles_.size()) >= maxParticles) return nullptr;
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    // A direction inside the cone around the emitter's up.
    const float yaw = u(rng_) * 360.0f, tilt = u(rng_) * spread;
    const Vec3 dir = transform().rotation() * (euler(0.0f, yaw, 0.0f) * (euler(tilt, 0.0f, 0.0f) * Vec3(0, 1, 0)));
    const Vec3 velocity = dir * startSpeed * (0.7f + 0.6f * u(rng_)) + emitterVelocity_ * inheritVelocity;
    return &particles_.emplace_back(Particle{from, velocity, 0.0f});
}

void ParticleSystem::simulate(float dt) {
    if (!(dt > 0.0f) || !isFinite(dt)) return;
    const Vec3 here = transform().position();
    Vec3 from = moved_ ? lastPosition_ : here;
    if (glm::length(here - from) > kTeleportSpeed * dt) from = here;  // put somewhere, not moved there
    emitterVelocity_ = (here - from) / dt;
    lastPosition_ = here;
    moved_ = true;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
    if (!emitting || !(rate > 0.0f)) return;
    const float due = pending_ + rate * dt;
    const int count = static_cast<int>(due);
    // Each one born where the emitter was at its moment within the frame, and as old as the
    // time since, so a trail is as even as its rate.
    for (int i = 0; i < count; ++i) {
        const float t = (static_cast<float>(i + 1) - pending_) / (rate * dt);
        Particle* p = spawn(lerp(from, here, t));
        if (!p) break;
        p->age = (1.0f - clamp01(t)) * dt;
        p->position += p->velocity * p->age;
    }
    pending_ = due - static_cast<float>(count);
}

void ParticleSystem::update() {
    if (runs_) simulate(engine().time().deltaTime());
}

void ParticleSystem::lateUpdate() {
    if (!runs_) return;
    // Without GL nobody draws the quads, so they wait until someone asks for them.
    const Renderer* renderer = engine().system<Renderer>();
    if (renderer && !renderer->hasGl()) {
        meshStale_ = true;
        return;
    }
    rebuildMesh();
}

const std::shared_ptr<Mesh>& ParticleSystem::mesh() {
    if (meshStale_) rebuildMesh();
    return mesh_;
}

void ParticleSystem::rebuildMesh() {
    meshStale_ = false;
    // Quads face the camera: its right and up, taken into this object's space.
    Vec3 right(1, 0, 0), up(0, 1, 0);
    if (const Camera* cam = Renderer::mainCamera(engine())) {
        right = cam->transform().right();
        up = cam->transform().up();
    }
    const Transform& t = transform();
    const Vec3 r = t.inverseTransformDirection(right), u = t.inverseTransformDirection(up);
    const Vec3 n = glm::cross(r, u);
    const size_t count = particles_.size();
    std::vector<Vec3> pos, nor;
    std::vector<Vec4> col;
    std::vector<Vec2> uv;
    std::vector<uint32_t> tri;
    pos.reserve(count * 4);
    nor.reserve(count * 4);
    col.reserve(count * 4);
    uv.reserve(count * 4);
    tri.reserve(count * 6);
    for (const Particle& p : particles_) {
        const float life = clamp01(p.age / lifetime);
        const float half = 0.5f * (startSize + (endSize - startSize) * life);
        const float fade = (1.0f - life) * clamp01(p.age / 0.1f);
        const Vec4 c(Vec3(startColor), startColor.a * fade);
        const Vec3 centre = t.inverseTransformPoint(p.position);
        const uint32_t base = static_cast<uint32_t>(pos.size());
        const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const Vec2& k : corners) {
            pos.push_back(centre + (r * k.x + u * k.y) * half);
            nor.push_back(-n);
            col.push_back(c);
            uv.emplace_back(k.x * 0.5f + 0.5f, 0.5f - k.y * 0.5f);
        }
        tri.insert(tri.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
    }
    mesh_->assign(std::move(pos), std::move(nor), {}, std::move(col), std::move(uv), std::move(tri));
}

} // namespace skid
