#include "vehicle/BikeEffectsKit.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/FaceCamera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "vehicle/BikeControl.h"
#include "vehicle/BikeFactory.h"
#include "vehicle/BoostFlame.h"
#include "vehicle/CrashDebris.h"
#include "vehicle/LampGlow.h"

namespace skid {

namespace {

// Where the standard kit's parts sit, bike-local metres: the tail lamp and the pipes' ends of
// the bike's look.
constexpr float kTailZ = -0.55f;
constexpr float kBrakeLightY = -0.2f;
constexpr float kBrakeLightX = 0.08f;
constexpr float kExhaustY = -0.48f;
constexpr float kExhaustX = 0.18f;
constexpr float kExhaustZ = -0.6f;
constexpr float kHaloBehind = 0.03f;  // m behind the glass, so the glass is never inside it
// Another rider's bike is heard at full volume within this many metres and at half at twice
// that (no further fade past the last): loud beside the player on the grid, a hum far behind.
constexpr float kHeardInFullWithin = 3.0f;
constexpr float kHeardFadingTo = 300.0f;

AudioSource* addSound(GameObject& bike, const SoundBank& bank, const char* clip, bool spatial) {
    AudioSource& s = bike.addComponent<AudioSource>(bank.clip(clip));
    s.setLoop(bank.isLoop(clip));
    s.setSpatial(spatial);
    s.setDistances(kHeardInFullWithin, kHeardFadingTo);
    return &s;
}

void addSounds(BikeControl& bike, const SoundBank& bank, bool spatial) {
    GameObject& o = bike.gameObject();
    BikeSounds& s = bike.bikeSounds;
    s.IdleEngine = addSound(o, bank, "engine_idle", spatial);
    s.LowEngine = addSound(o, bank, "engine_low", spatial);
    s.HighEngine = addSound(o, bank, "engine_high", spatial);
    s.lowCrash = addSound(o, bank, "crash", spatial);
    s.nitro = addSound(o, bank, "nitro", spatial);
    s.switchGear = addSound(o, bank, "gear_click", spatial);
    // The engine loops run all the time; the blend moves only their volumes and pitches.
    // They start again whenever the bike is switched back on (the race's set-up, a reset).
    s.IdleEngine->setPitch(1.0f);
    for (AudioSource* loop : {s.IdleEngine, s.LowEngine, s.HighEngine}) {
        loop->setVolume(loop == s.IdleEngine ? 1.0f : 0.0f);
        loop->setPlayOnEnable(true);
        loop->play();
    }
    s.nitro->setVolume(0.0f);
}

void addBrakeLights(Engine& engine, BikeControl& bike, const BrakeLampLook& look) {
    for (const float side : {-1.0f, 1.0f}) {
        GameObject& o = engine.createObject(side < 0 ? "BrakeLightLeft" : "BrakeLightRight", &bike.transform());
        o.transform().setLocalPosition(Vec3(side * kBrakeLightX, kBrakeLightY, kTailZ));
        o.transform().setLocalRotation(euler(look.tilt, 180.0f, 0.0f));  // back, and down at the road
        Light& l = o.addComponent<Light>();
        l.type = LightType::Spot;
        l.color = look.lightColor;
        l.intensity = 0.0f;
        l.range = look.range;
        l.spotAngle = look.spotAngle;
        bike.bikeLights.brakeLights.push_back(&l);
    }
}

// The lamp glass of the bike's look, when it has one, glows with the brake lights and wears a
// soft halo that shows as they come on.
void lightTheLamp(Engine& engine, BikeControl& bike, const BrakeLampLook& look) {
    Transform* glass = bike.transform().findDeep("TailLight");
    MeshRenderer* glassMesh = glass ? glass->gameObject().getComponent<MeshRenderer>() : nullptr;
    if (!glassMesh || !glassMesh->material || bike.bikeLights.brakeLights.empty()) return;
    LampGlow& glow = glass->gameObject().addComponent<LampGlow>();
    glow.light = bike.bikeLights.brakeLights.front();
    glow.lamp = glassMesh->material;
    glow.litColor = look.glassLit;
    glow.darkColor = look.glassDark;
    glow.glow = look.glassGlow;
    glow.fullIntensity = look.fullIntensity;

    GameObject& halo = engine.createObject("BrakeLampHalo", &bike.transform());
    halo.transform().setPosition(glass->position() - bike.transform().forward() * kHaloBehind);
    halo.addComponent<FaceCamera>();
    auto material = std::make_shared<Material>();
    material->lit = false;
    material->vertexAlphaBlend = true;
    material->texture = Texture::softDisc(32);
    MeshRenderer& disc =
        halo.addComponent<MeshRenderer>(std::make_shared<Mesh>(MeshBuilder::quad(look.haloSize, look.haloSize)), material);
    disc.castShadows = false;
    disc.setEnabled(false);
    glow.halo = &disc;
    glow.haloColor = look.haloColor;
}

ParticleSystem& addExhaust(Engine& engine, BikeControl& bike, const char* name, float side, uint32_t seed,
                           const BoostLook& look) {
    GameObject& o = engine.createObject(name, &bike.transform());
    o.transform().setLocalPosition(Vec3(side * kExhaustX, kExhaustY, kExhaustZ));
    // The particle system blows along its up: point that backwards.
    o.transform().setLocalRotation(lookRotation(Vec3(0, -1, 0), Vec3(0, 0, -1)));
    ParticleSystem& ps = o.addComponent<ParticleSystem>();
    ps.configure(look.exhaust);
    ps.rate = 0.0f;  // the boost raises it
    ps.seed = seed;
    BoostFlame& flame = o.addComponent<BoostFlame>();
    flame.look = look;
    flame.exhaust = &ps;
    flame.phase = side * 0.37f;
    return ps;
}

// The wheel's particle object: its dust sits on a child where the tyre meets the ground.
Prefab dustTemplate(uint32_t seed, const DustLook& look) {
    return [seed, look](Engine& engine) -> GameObject& {
        GameObject& o = engine.createObject("WheelParticle");
        GameObject& contact = engine.createObject("WheelDust", &o.transform());
        contact.transform().setLocalPosition(Vec3(0.0f, look.contactHeight, 0.0f));
        ParticleSystem& ps = contact.addComponent<ParticleSystem>();
        ps.configure(look.particles);
        ps.emitting = false;
        ps.seed = seed;
        return o;
    };
}

void fillSurfaces(BikeSetting& setting, const std::vector<HitGround>& surfaces) {
    for (const HitGround& surface : surfaces) {
        bool found = false;
        for (HitGround& h : setting.hitGround) {
            if (h.tag != surface.tag) continue;
            found = true;
            h.brakeSound = surface.brakeSound;
            h.groundSound = surface.groundSound;
        }
        if (!found) setting.hitGround.push_back(surface);
    }
}

} // namespace

void BikeEffectsKit::equip(BikeParts& parts, const SoundBank& bank, const Options& options) {
    if (!parts.root || !parts.control) return;
    BikeControl& bike = *parts.control;
    Engine& engine = parts.root->engine();
    addSounds(bike, bank, options.spatialSound);
    const BikeEffectsLook& look = options.look;
    addBrakeLights(engine, bike, look.brakeLamp);
    lightTheLamp(engine, bike, look.brakeLamp);
    bike.bikeParticles.shiftParticle1 =
        &addExhaust(engine, bike, "Exhaust1", -1.0f, options.particleSeed, look.boost);
    bike.bikeParticles.shiftParticle2 =
        &addExhaust(engine, bike, "Exhaust2", 1.0f, options.particleSeed + 1, look.boost);
    bike.bikeParticles.brakeParticlePrefab = dustTemplate(options.particleSeed + 2, look.dust);
    CrashDebris& crash = parts.root->addComponent<CrashDebris>();
    crash.look = look.crash;
    crash.seed = options.particleSeed + 3;
    fillSurfaces(bike.bikeSetting, options.surfaces);
}

} // namespace skid
