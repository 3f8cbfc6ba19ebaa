#include "vehicle/BoostFlame.h"

#include <cmath>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "vehicle/BikeEffects.h"

namespace skid {

namespace {

// A unit cone from its base at the origin to its tip one metre up, coloured from the core at
// the pipe to the tip's colour: the flame is this, scaled.
Mesh flameCone(const BoostLook& look) {
    Mesh m = MeshBuilder::cone(1.0f, 1.0f, 12);
    std::vector<Vec3> at = m.positions();
    std::vector<Vec4> colours;
    colours.reserve(at.size());
    for (Vec3& p : at) {
        p.y += 0.5f;
        colours.push_back(glm::mix(look.flameCore, look.flameTip, clamp01(p.y)));
    }
    m.setPositions(std::move(at));
    m.setColors(std::move(colours));
    return m;
}

// -1 ... 1, smooth and never repeating quite the same.
float flickerAt(float t) {
    return 0.5f * std::sin(t * 2.0f * kPi) + 0.3f * std::sin(t * 3.7f * kPi + 1.3f) +
           0.2f * std::sin(t * 6.1f * kPi + 2.1f);
}

} // namespace

void BoostFlame::onCreated() {
    if (!exhaust) exhaust = gameObject().getComponent<ParticleSystem>();
    GameObject& o = engine().createObject("BoostFlame", &transform());
    flame_ = &o.transform();
    auto material = std::make_shared<Material>();
    material->lit = false;
    material->vertexAlphaBlend = true;
    mesh_ = &o.addComponent<MeshRenderer>(std::make_shared<Mesh>(flameCone(look)), material);
    mesh_->castShadows = false;
    mesh_->setEnabled(false);
}

float BoostFlame::strength() const {
    return exhaust ? clamp01(exhaust->rate / BikeEffects::kBoostExhaustRate) : 0.0f;
}

void BoostFlame::update() {
    if (!flame_) return;
    const float s = strength();
    const bool burning = s > 0.02f;
    if (mesh_->enabled() != burning) mesh_->setEnabled(burning);
    if (!burning) return;
    const float t = (static_cast<float>(engine().time().time) + phase) * look.flickerHz;
    const float length = look.flameLength * s * (1.0f + look.flicker * flickerAt(t));
    const float radius = look.flameRadius * std::sqrt(s);
    flame_->setLocalScale(Vec3(radius, std::max(length, 0.01f), radius));
}

} // namespace skid
