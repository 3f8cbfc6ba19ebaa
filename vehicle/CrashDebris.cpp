/*
 * Turns the bike's crash flag into particles: creation builds two idle systems, and each update
 * aims them, fires one burst of each when the flag turns on, and runs a spark trail while the
 * crashed bike slides fast. The flag's previous value tells a new crash from one still going on.
 */
#include "vehicle/CrashDebris.h"

#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "vehicle/BikeControl.h"

namespace skid {

namespace {
// Where things fly from, below the bike's origin: about where the body meets the road.
constexpr float kGroundDrop = 0.6f;  // m
} // namespace

ParticleSystem& CrashDebris::addSystem(const char* name, const ParticleSettings& settings, uint32_t seedOffset) {
    GameObject& o = engine().createObject(name, &transform());
    ParticleSystem& ps = o.addComponent<ParticleSystem>();
    ps.configure(settings);
    ps.seed = seed + seedOffset;
    ps.emitting = false;
    return ps;
}

void CrashDebris::onCreated() {
    bike_ = gameObject().getComponent<BikeControl>();
    sparks_ = &addSystem("CrashSparks", look.sparks, 0);
    debris_ = &addSystem("CrashDebris", look.debris, 1);
}

void CrashDebris::aim(ParticleSystem& ps) const {
    ps.transform().setPositionAndRotation(transform().position() - Vec3(0.0f, kGroundDrop, 0.0f),
                                          Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void CrashDebris::update() {
    if (!bike_) return;
    const bool crashed = bike_->crash;
    // Aiming comes before the bursts so that they leave from the bike's present ground point. Live
    // sparks keep both systems aimed after the crash flag clears.
    if (crashed || sparks_->particleCount() > 0) {
        aim(*sparks_);
        aim(*debris_);
    }
    if (crashed && !wasCrashed_) {
        sparks_->emit(look.sparkBurst);
        debris_->emit(look.debrisBurst);
    }
    wasCrashed_ = crashed;
    const bool sliding = crashed && bike_->speed > look.slideSpeed;
    sparks_->rate = sliding ? look.slideSparks : 0.0f;
    sparks_->emitting = sliding;
}

} // namespace skid
