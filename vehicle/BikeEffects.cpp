/*
 * Turns the bike's motion state into brake light intensity, boost exhaust, tyre dust and skid
 * sound, and the engine mix. Targets are chosen from fields such as speed, accel and brake, and
 * many values only ease towards them, so the functions expect repeated calls. What must outlast a
 * call is kept in BikeControl: each wheel's Particle slot, PitchDelay, and shiftTime, which the
 * gearbox sets and engineSound runs down.
 */
#include "vehicle/BikeEffects.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WheelHit.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "vehicle/BikeControl.h"
#include "vehicle/WheelSkidmarks.h"

namespace skid {

namespace {

// Asked only when there is something to animate: a bare BikeControl in a rules test has no
// engine, and no sources or particles either.
float stepLength(const BikeControl& bike) { return bike.engine().time().deltaTime(); }

bool hasBoostEffects(const BikeControl& bike) {
    return bike.bikeSounds.nitro || bike.bikeParticles.shiftParticle1 || bike.bikeParticles.shiftParticle2;
}

void playIfSilent(AudioSource& src) {
    if (!src.isPlaying()) src.play();
}

// Each call closes 10 * dt of the gap: at a 0.02 s step a rate of 0 heading for 50 goes to 10,
// then 18.
void exhaustRate(ParticleSystem* ps, float target, float dt) {
    if (ps) ps->rate = lerp(ps->rate, target, 10.0f * dt);
}

// The brake particle object of one wheel, made from the template on first contact.
GameObject& wheelParticleObject(BikeControl& bike, int wheelIndex) {
    // A reference into bike.Particle, so the assignment below fills the wheel's slot and later
    // contacts reuse the object. The index is not checked here.
    GameObject*& slot = bike.Particle[static_cast<size_t>(wheelIndex)];
    if (!slot) {
        GameObject& o = bike.bikeParticles.brakeParticlePrefab(bike.engine());
        o.transform().setPositionAndRotation(bike.wheels[static_cast<size_t>(wheelIndex)].wheel->position(),
                                             Quat(1.0f, 0.0f, 0.0f, 0.0f));
        o.setName("WheelParticle");
        o.transform().setParent(&bike.transform(), true);
        AudioSource& src = o.addComponent<AudioSource>();
        // The tyres are heard as the bike's engine is: at the listener on the rider's own
        // bike, from the bike and fading with distance on everyone else's.
        if (const AudioSource* engine = bike.bikeSounds.IdleEngine) {
            src.setSpatial(engine->spatial());
            src.setDistances(engine->minDistance(), engine->maxDistance());
        }
        slot = &o;
    }
    return *slot;
}

ParticleSystem* particlesOf(GameObject& o) {
    // The kit's dust template carries its system on a child, so the second lookup finds it; the
    // result may be null.
    if (ParticleSystem* ps = o.getComponent<ParticleSystem>()) return ps;
    return o.getComponentInChildren<ParticleSystem>(true);
}

void setVolume(AudioSource* src, float target, float weight) {
    if (src) src->setVolume(lerp(src->volume(), target, weight));
}

void setPitch(AudioSource* src, float pitch) {
    if (src) src->setPitch(pitch);
}

} // namespace

void BikeEffects::brakeLights(BikeControl& bike) {
    // Before reversing swaps the input: lit while braking, reversing and standing still.
    const float target = (bike.accel < 0.0f || bike.speed < 1.0f) ? 8.0f : 0.0f;
    // The 0.1 weight is per call, not per second: from dark the intensity goes 0, 0.8, 1.52
    // towards 8.
    for (Light* light : bike.bikeLights.brakeLights) {
        if (light) light->intensity = lerp(light->intensity, target, 0.1f);
    }
}

void BikeEffects::boostOn(BikeControl& bike) {
    if (!hasBoostEffects(bike)) return;
    const float dt = stepLength(bike);
    if (AudioSource* nitro = bike.bikeSounds.nitro) {
        nitro->setVolume(lerp(nitro->volume(), 1.0f, 10.0f * dt));
        playIfSilent(*nitro);
    }
    // An empty reservoir fades the exhaust even while boost is still asked for.
    const float target = bike.powerShift > 0.0f ? kBoostExhaustRate : 0.0f;
    exhaustRate(bike.bikeParticles.shiftParticle1, target, dt);
    exhaustRate(bike.bikeParticles.shiftParticle2, target, dt);
}

void BikeEffects::boostOff(BikeControl& bike) {
    if (!hasBoostEffects(bike)) return;
    const float dt = stepLength(bike);
    if (AudioSource* nitro = bike.bikeSounds.nitro) {
        // A constant step, unlike the easing in boostOn, lands exactly on 0 (from full volume
        // after half a second), which the test for stopping needs.
        nitro->setVolume(approach(nitro->volume(), 0.0f, 2.0f * dt));
        if (nitro->volume() == 0.0f) nitro->stop();
    }
    exhaustRate(bike.bikeParticles.shiftParticle1, 0.0f, dt);
    exhaustRate(bike.bikeParticles.shiftParticle2, 0.0f, dt);
}

void BikeEffects::wheelTouching(BikeControl& bike, int wheelIndex, const WheelHit& hit) {
    if (!bike.bikeParticles.brakeParticlePrefab) return;
    GameObject& holder = wheelParticleObject(bike, wheelIndex);
    ParticleSystem* ps = particlesOf(holder);
    AudioSource* src = holder.getComponent<AudioSource>();
    if (!src) return;  // only a template that removed it could cause this
    const float sideSlip = std::fabs(hit.sidewaysSlip);

    // Stays false when the hit has no collider or its tag is not in the table, so unlisted ground
    // counts as firm.
    bool loose = false;
    const std::string* groundTag = hit.collider ? &hit.collider->gameObject().tag() : nullptr;
    for (const HitGround& surface : bike.bikeSetting.hitGround) {
        if (!groundTag || surface.tag != *groundTag) continue;
        loose = surface.grounded;  // a later entry of the same tag wins
        if ((bike.brake || sideSlip > 0.5f) && bike.speed > 1.0f) {
            src->setClip(surface.brakeSound);
        } else if (src->clip() != surface.groundSound && !src->isPlaying()) {
            src->setClip(surface.groundSound);
        }
        if (ps) ps->startColor = surface.brakeColor;
    }

    const auto quiet = [&] {
        if (ps) ps->emitting = false;
        src->setVolume(lerp(src->volume(), 0.0f, 10.0f * stepLength(bike)));
    };
    // Loose ground is tested first, so a sideways slide there above speed 5 without the brake
    // still gets the rolling volume. On firm ground a slip of 0.55 picks the skid clip above but
    // ends in quiet().
    if (loose && bike.speed > 5.0f && !bike.brake) {
        if (ps) ps->emitting = true;
        src->setVolume(0.5f);
        playIfSilent(*src);
    } else if (bike.brake || sideSlip > 0.6f) {
        if (bike.speed <= 1.0f) {
            quiet();
        } else if (bike.accel < 0.0f || wheelIndex == BikeControl::kRear) {
            playIfSilent(*src);
            if (ps) ps->emitting = true;
            // Speed 30 gives half volume; 60 and above gives full.
            src->setVolume(clamp01(bike.speed / 60.0f));
        }
        // A front wheel sliding under throttle keeps whatever it was doing.
    } else {
        quiet();
    }
}

void BikeEffects::wheelNotTouching(BikeControl& bike, int wheelIndex) {
    GameObject* holder = bike.Particle[static_cast<size_t>(wheelIndex)];
    if (!holder) return;
    if (ParticleSystem* ps = particlesOf(*holder)) ps->emitting = false;
}

void BikeEffects::skidmarks(BikeControl& bike, int wheelIndex, bool on) {
    const WheelComponent& w = bike.wheels[static_cast<size_t>(wheelIndex)];
    if (!w.collider) return;
    if (WheelSkidmarks* marks = w.collider->gameObject().getComponent<WheelSkidmarks>()) {
        if (marks->enabled() != on) marks->setEnabled(on);
    }
}

void BikeEffects::engineSound(BikeControl& bike) {
    const BikeSetting& s = bike.bikeSetting;
    BikeSounds& snd = bike.bikeSounds;
    // With idle at 1000 and shift-up at 5000, 3000 rpm gives 0.5 + 1.2 = 1.7. The two settings
    // must differ. The clamp returns exactly 1 for low revs, which the equality test below relies
    // on.
    bike.Pitch = clamp((bike.motorRPM - s.idleRPM) / (s.shiftUpRPM - s.idleRPM) + 1.2f, 1.0f, 10.0f);
    // Runs before the early return, so a shift's time also passes in gear 0. The 1 set by shiftUp
    // lasts about ten calls, the 2 from shiftDown about twenty.
    bike.shiftTime = approach(bike.shiftTime, 0.0f, 0.1f);
    if (bike.Pitch == 1.0f || bike.currentGear == 0) {
        setVolume(snd.IdleEngine, 1.0f, 0.1f);
        setVolume(snd.LowEngine, 0.5f, 0.1f);
        setVolume(snd.HighEngine, 0.0f, 0.1f);
        return;
    }
    setVolume(snd.IdleEngine, 1.8f - bike.Pitch, 0.1f);
    // PitchDelay still holds the Pitch of the last call that got this far, so the comparison
    // detects rising revs; it is overwritten only at the end. An unfinished shift forces the
    // LowEngine side.
    const bool pulling = (bike.Pitch > bike.PitchDelay || bike.accel > 0.0f) && bike.shiftTime == 0.0f;
    setVolume(snd.LowEngine, pulling ? 0.0f : 1.0f, 0.2f);
    setVolume(snd.HighEngine, pulling ? 1.0f : 0.0f, 0.2f);
    setPitch(snd.HighEngine, bike.Pitch);
    setPitch(snd.LowEngine, bike.Pitch);
    bike.PitchDelay = bike.Pitch;
}

void BikeEffects::collision(BikeControl& bike) {
    if (bike.bikeSounds.lowCrash) bike.bikeSounds.lowCrash->play();  // from the start, every time
}

void BikeEffects::gearClick(BikeControl& bike) {
    if (bike.bikeSounds.switchGear) bike.bikeSounds.switchGear->play();
}

} // namespace skid
