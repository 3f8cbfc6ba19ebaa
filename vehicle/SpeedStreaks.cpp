/*
 * Moves a set of thin quads through the camera's own space towards the viewer and wraps each one
 * back to the front once it has passed. Creation scatters them and makes a child object whose
 * renderer starts disabled. After that each late update reads SpeedFeel's boost share, switches
 * the renderer by it and, while shown, advances the streaks and refills the mesh.
 */
#include "vehicle/SpeedStreaks.h"

#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "vehicle/BikeCamera.h"
#include "vehicle/BikeControl.h"
#include "vehicle/SpeedFeel.h"

namespace skid {

namespace {
constexpr float kNear = -1.0f;  // m: a streak wraps round once its near end is this far behind
constexpr float kFar = 14.0f;   // m ahead of the camera where new streaks appear
constexpr float kShown = 0.02f; // boost share below which nothing is drawn
} // namespace

void SpeedStreaks::onCreated() {
    // Looked up only here, so SpeedFeel must already be on the object; without it the renderer is
    // never made and lateUpdate does nothing.
    feel_ = gameObject().getComponent<SpeedFeel>();
    rng_.seed(seed);
    if (!feel_) return;
    const SpeedFeelLook& look = feel_->look;
    // The count is fixed from here on. A negative setting becomes zero instead of wrapping to a
    // huge size_t.
    streaks_.resize(static_cast<size_t>(std::max(look.streaks, 0)));
    std::uniform_real_distribution<float> u(kNear, kFar);
    for (Streak& s : streaks_) place(s, u(rng_));
    GameObject& o = engine().createObject("SpeedStreaks", &transform());
    mesh_ = std::make_shared<Mesh>();
    renderer_ = &MeshRenderer::forEffect(o, mesh_);
    renderer_->setEnabled(false);
    if (const Renderer* r = engine().system<Renderer>())
        allowed_ = look.streaksOnLowPreset || r->preset().quality != GraphicsQuality::Low;
}

void SpeedStreaks::place(Streak& s, float z) {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    s.angle = u(rng_) * 2.0f * kPi;
    s.radius = feel_->look.streakRadius * (1.0f + 0.8f * u(rng_));
    s.z = z;
}

bool SpeedStreaks::showing() const { return renderer_ && renderer_->enabled(); }

void SpeedStreaks::lateUpdate() {
    if (!feel_ || !renderer_) return;
    const float share = allowed_ ? feel_->boostShare() : 0.0f;
    const bool show = share > kShown;
    if (renderer_->enabled() != show) renderer_->setEnabled(show);
    // Hidden streaks stand still and carry on from the same places at the next boost.
    if (!show) return;
    const BikeCamera* chase = gameObject().getComponent<BikeCamera>();
    const BikeControl* bike = chase ? chase->bikeScript : nullptr;
    // The air stands still: it flies past as fast as the bike rides.
    const float metresPerSecond = bike ? bike->speed / 2.7f : 0.0f;
    const float dt = engine().time().deltaTime();
    for (Streak& s : streaks_) {
        s.z -= metresPerSecond * dt;
        // Adding the 15 m span keeps the overshoot: a streak at -1.2 reappears at 13.8. The fresh
        // angle and radius hide the repeat.
        if (s.z < kNear) place(s, s.z + (kFar - kNear));
    }
    const Renderer* r = engine().system<Renderer>();
    // With a renderer but no GL the streaks still move, only the mesh is skipped.
    if (!r || r->hasGl()) rebuild(share);
}

void SpeedStreaks::rebuild(float share) {
    const SpeedFeelLook& look = feel_->look;
    std::vector<Vec3> pos;
    std::vector<Vec4> col;
    std::vector<uint32_t> tri;
    pos.reserve(streaks_.size() * 4);
    col.reserve(streaks_.size() * 4);
    tri.reserve(streaks_.size() * 6);
    for (const Streak& s : streaks_) {
        const Vec3 radial(std::cos(s.angle), std::sin(s.angle), 0.0f);
        // At right angles to the radius, so each quad lies flat against a cylinder round the view
        // line, half its width to either side.
        const Vec3 across = Vec3(-radial.y, radial.x, 0.0f) * (look.streakWidth * 0.5f);
        const Vec3 nearEnd = radial * s.radius + Vec3(0.0f, 0.0f, s.z);
        const Vec3 farEnd = nearEnd + Vec3(0.0f, 0.0f, look.streakLength);
        // Faint far off, strongest as it passes, gone at the far end of each line.
        const float fade = share * clamp01((kFar - s.z) / (kFar * 0.5f)) * clamp01((s.z - kNear) / 1.5f);
        // Both ramps are full from z = 0.5 to 7; at 10.5 the first gives 3.5 / 7 = 0.5. Each
        // reaches zero at its end of the range, so wrapping causes no pop.
        const Vec4 strong(Vec3(look.streakColor), look.streakColor.a * fade), gone(Vec3(look.streakColor), 0.0f);
        const uint32_t b = static_cast<uint32_t>(pos.size());
        pos.insert(pos.end(), {nearEnd - across, nearEnd + across, farEnd + across, farEnd - across});
        col.insert(col.end(), {strong, strong, gone, gone});
        tri.insert(tri.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    mesh_->assign(std::move(pos), {}, {}, std::move(col), {}, std::move(tri));
}

} // namespace skid
