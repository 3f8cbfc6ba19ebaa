/*
 * Builds the splash's 3D scene under one root object and returns the parts that are driven later:
 * wheel, dust and camera. Solid parts go through put(), which works in the parent's local space,
 * while lights and camera are set in world space and so add kStage themselves. The wheel's parts
 * hang from one object so that they turn together, and the dust starts switched off.
 */
#include "content/SplashStage.h"

#include "content/BikeLook.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace skid {

namespace {

const Vec3 kStage{60.0f, 0.0f, 0.0f};  // far enough that the showroom's lights fall off first
constexpr float kTyreRadius = 0.95f;    // m, to the tyre's centre line
constexpr float kTyreTube = 0.2f;       // m
constexpr float kWheelTurn = 28.0f;     // degrees the wheel stands turned from the camera

// Takes the mesh by value and moves it into a shared pointer, so each part owns its own mesh while
// materials can be shared between parts. `at` and `turn` are relative to the parent.
GameObject& put(Engine& e, const char* name, Transform& parent, Mesh mesh, std::shared_ptr<Material> mat, Vec3 at,
                Vec3 turn = Vec3(0.0f)) {
    GameObject& o = e.createObject(name, &parent);
    o.transform().setLocalPosition(at);
    o.transform().setLocalRotation(euler(turn));
    o.addComponent<MeshRenderer>(std::make_shared<Mesh>(std::move(mesh)), std::move(mat));
    return o;
}

// `at` and `target` are world positions, unlike those of put(); callers offset them by kStage.
void spot(Engine& e, Transform& parent, const char* name, Vec3 at, Vec3 target, Vec3 colour, float intensity) {
    GameObject& o = e.createObject(name, &parent);
    o.transform().setPosition(at);
    o.transform().lookAt(target);
    Light& l = o.addComponent<Light>();
    l.type = LightType::Spot;
    l.color = colour;
    l.intensity = intensity;
    l.range = 14.0f;
    l.spotAngle = 55.0f;
}

GameObject& wheel(Engine& e, Transform& stage) {
    auto rubber = BikeLook::material({0.06f, 0.06f, 0.07f, 1}, 0.15f);
    auto rim = BikeLook::material({1.0f, 0.45f, 0.08f, 1}, 0.8f);
    // The spokes use this material too, so they pick up the same faint glow.
    rim->emissive = {0.12f, 0.04f, 0.0f};
    auto steel = BikeLook::material({0.72f, 0.74f, 0.78f, 1}, 0.9f);
    auto dark = BikeLook::material({0.16f, 0.16f, 0.18f, 1}, 0.5f);
    auto disc = BikeLook::material({0.38f, 0.39f, 0.42f, 1}, 0.7f);

    GameObject& w = e.createObject("SplashWheel", &stage);
    // The axle stands at 0.95 + 0.2 = 1.15, the tyre's outer radius, so the tyre just touches the
    // floor at y = 0.
    w.transform().setLocalPosition({0.0f, kTyreRadius + kTyreTube, 0.0f});
    w.transform().setLocalRotation(euler(0.0f, kWheelTurn, 0.0f));
    Transform& t = w.transform();
    put(e, "Tyre", t, MeshBuilder::torus(kTyreRadius, kTyreTube, 48, 14), rubber, {0, 0, 0});
    // The rim's ring has radius 0.95 - 0.2 - 0.02 = 0.73 and reaches out to 0.78, past the tyre's
    // inner edge at 0.75, so no gap shows. The spokes below are 1.42 long and end at 0.71, inside
    // the rim's tube; as each crosses the hub, five at steps of 36 degrees make ten even arms.
    put(e, "Rim", t, MeshBuilder::torus(kTyreRadius - kTyreTube - 0.02f, 0.05f, 48, 8), rim, {0, 0, 0});
    // Five spokes through the hub, each across the whole rim: the spin is easy to follow.
    for (int k = 0; k < 5; ++k)
        put(e, "Spoke", t, MeshBuilder::box({0.07f, 2.0f * (kTyreRadius - kTyreTube - 0.04f), 0.05f}), rim, {0, 0, 0},
            {0, 0, 36.0f * static_cast<float>(k)});
    // The quarter turn about x swings the y axis onto z, the axle the wheel spins about; the brake
    // disc needs the same.
    put(e, "Hub", t, MeshBuilder::cylinder(0.12f, 0.2f, 20), steel, {0, 0, 0}, {90, 0, 0});
    // Behind the spokes, as the camera sees the wheel.
    put(e, "BrakeDisc", t, MeshBuilder::cylinder(0.36f, 0.02f, 40), disc, {0, 0, 0.1f}, {90, 0, 0});
    // A child of the stage and not of the wheel, so it stays still while the wheel spins. For that
    // reason it adds the wheel's position and repeats its turn by hand; the offset is along the
    // stage's axes.
    put(e, "Caliper", stage, MeshBuilder::box({0.16f, 0.3f, 0.1f}), dark,
        w.transform().localPosition() + Vec3(0.3f, 0.26f, 0.16f), {0, kWheelTurn, -40.0f});
    return w;
}

ParticleSystem& dust(Engine& e, Transform& stage) {
    // Where the tyre meets the floor, thrown back against the spin (the wheel drives to the right).
    GameObject& o = e.createObject("SplashDust", &stage);
    o.transform().setLocalPosition({0.0f, 0.05f, 0.0f});
    o.transform().setLocalRotation(euler(0.0f, kWheelTurn, 62.0f));
    ParticleSystem& p = o.addComponent<ParticleSystem>();
    p.rate = 1.0f;
    p.lifetime = 1.6f;
    p.startSpeed = 3.2f;
    p.spread = 22.0f;
    p.startSize = 0.18f;
    p.endSize = 1.1f;
    p.startColor = {0.78f, 0.66f, 0.5f, 0.55f};
    p.gravity = {0.0f, -0.6f, 0.0f};
    p.maxParticles = 240;
    o.setActive(false);  // the splash switches it on once the intro has ended
    return p;
}

} // namespace

SplashStageObjects SplashStage::build(Engine& e) {
    SplashStageObjects out;
    GameObject& root = e.createObject("SplashStage");
    // The root is placed before its children: moving it after the lights and camera had been set
    // in world space would carry them along by another 60 m.
    root.transform().setPosition(kStage);
    out.root = &root;
    Transform& stage = root.transform();
    auto floor = BikeLook::material({0.07f, 0.075f, 0.085f, 1}, 0.5f);
    auto glow = BikeLook::material({0.3f, 0.6f, 1.0f, 1}, 0.0f);
    glow->emissive = {0.25f, 0.55f, 1.0f};
    put(e, "SplashFloor", stage, MeshBuilder::plane(40.0f, 40.0f, 16.0f), floor, {0, 0, 0});
    put(e, "SplashRing", stage, MeshBuilder::torus(2.3f, 0.03f, 64, 6), glow, {0, 0.02f, 0}, {90, 0, 0});

    out.wheel = &wheel(e, stage);
    out.dust = &dust(e, stage);
    spot(e, stage, "SplashKey", kStage + Vec3(-2.5f, 5.0f, -3.5f), kStage + Vec3(0, 1.0f, 0), {1.0f, 0.95f, 0.88f}, 2.2f);
    spot(e, stage, "SplashRim", kStage + Vec3(2.0f, 3.5f, 4.0f), kStage + Vec3(0, 1.2f, 0), {0.55f, 0.7f, 1.0f}, 1.8f);

    GameObject& cam = e.createObject("SplashCamera", &stage);
    const Vec3 at = kStage + Vec3(-0.6f, 1.55f, -5.2f);
    // The view direction is (0.5, -0.1, 5.2), almost straight along +z and slightly down, which is
    // why parts with a positive z stand behind the wheel.
    cam.transform().setPositionAndRotation(at, lookRotation(kStage + Vec3(-0.1f, 1.45f, 0.0f) - at));
    Camera& c = cam.addComponent<Camera>();
    c.fieldOfView = 45.0f;
    c.minHorizontalFieldOfView = 44.0f;  // upright the whole wheel still fits across
    // With no sky drawn, the dark clear colour below is the backdrop.
    c.drawSky = false;
    c.clearColor = {0.03f, 0.035f, 0.045f, 1.0f};
    out.camera = &c;
    return out;
}

} // namespace skid
