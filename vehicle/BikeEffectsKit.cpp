#include "vehicle/BikeEffectsKit.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "vehicle/BikeControl.h"
#include "vehicle/BikeFactory.h"

namespace skid {

namespace {

// Designer values of the standard kit, bike-local metres.
constexpr float kTailZ = -0.55f;
constexpr float kBrakeLightY = -0.2f;
constexpr float kBrakeLightX = 0.08f;
constexpr float kExhaustY = -0.6f;
constexpr float kExhaustX = 0.12f;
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

void addBrakeLights(Engine& engine, BikeControl& bike) {
    for (const float side : {-1.0f, 1.0f}) {
        GameObject& o = engine.createObject(side < 0 ? "BrakeLightLeft" : "BrakeLightRight", &bike.transform());
        o.transform().setLocalPosition(Vec3(side * kBrakeLightX, kBrakeLightY, kTailZ));
        Light& l = o.addComponent<Light>();
        l.type = LightType::Point;
        l.color = Vec3(1.0f, 0.08f, 0.05f);
        l.intensity = 0.0f;
        l.range = 4.0f;
        bike.bikeLights.brakeLights.push_back(&l);
    }
}

ParticleSystem& addExhaust(Engine& engine, BikeControl& bike, const char* name, float side, uint32_t seed) {
    GameObject& o = engine.createObject(name, &bike.transform());
    o.transform().setLocalPosition(Vec3(side * kExhaustX, kExhaustY, kTailZ));
    // The particle system blows along its up: point that backwards.
    o.transform().setLocalRotation(lookRotation(Vec3(0, -1, 0), Vec3(0, 0, -1)));
    ParticleSystem& ps = o.addComponent<ParticleSystem>();
    ps.rate = 0.0f;  // the boost raises it
    ps.lifetime = 0.5f;
    ps.startSpeed = 4.0f;
    ps.spread = 10.0f;
    ps.startSize = 0.2f;
    ps.endSize = 0.7f;
    ps.startColor = Vec4(0.6f, 0.75f, 1.0f, 0.9f);
    ps.gravity = Vec3(0.0f);
    ps.maxParticles = 80;
    ps.seed = seed;
    return ps;
}

Prefab dustTemplate(uint32_t seed) {
    return [seed](Engine& engine) -> GameObject& {
        GameObject& o = engine.createObject("WheelParticle");
        ParticleSystem& ps = o.addComponent<ParticleSystem>();
        ps.emitting = false;
        ps.rate = 40.0f;
        ps.lifetime = 1.2f;
        ps.startSpeed = 1.2f;
        ps.spread = 35.0f;
        ps.startSize = 0.3f;
        ps.endSize = 1.4f;
        ps.gravity = Vec3(0.0f, 0.3f, 0.0f);
        ps.maxParticles = 120;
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
    addBrakeLights(engine, bike);
    bike.bikeParticles.shiftParticle1 = &addExhaust(engine, bike, "Exhaust1", -1.0f, options.particleSeed);
    bike.bikeParticles.shiftParticle2 = &addExhaust(engine, bike, "Exhaust2", 1.0f, options.particleSeed + 1);
    bike.bikeParticles.brakeParticlePrefab = dustTemplate(options.particleSeed + 2);
    fillSurfaces(bike.bikeSetting, options.surfaces);
}

} // namespace skid
