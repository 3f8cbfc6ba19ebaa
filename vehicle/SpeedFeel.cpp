#include "vehicle/SpeedFeel.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "vehicle/BikeCamera.h"
#include "vehicle/BikeControl.h"

namespace skid {

namespace {

constexpr float kAttackSeconds = 0.06f;  // how fast the view follows the punch: a punch, not a pop

// -1 ... 1, smooth and never quite repeating; `offset` gives each axis its own.
float wobble(float t, float offset) {
    return 0.55f * std::sin(t * 2.0f * kPi + offset) + 0.3f * std::sin(t * 4.3f * kPi + 1.7f * offset) +
           0.15f * std::sin(t * 9.1f * kPi + 2.9f * offset);
}

// The share of the way from `value` to `target` that one frame covers with time constant `seconds`.
float easing(float dt, float seconds) { return 1.0f - std::exp(-dt / std::max(seconds, 1e-3f)); }

} // namespace

bool SpeedFeel::boosting(const BikeControl& bike) { return bike.shifting && bike.powerShift > 0.0f; }

void SpeedFeel::onCreated() {
    camera_ = gameObject().getComponent<Camera>();
    chase_ = gameObject().getComponent<BikeCamera>();
}

void SpeedFeel::settle(const BikeControl* bike, float dt) {
    const bool riding = bike && !bike->crash;
    const bool on = riding && boosting(*bike);
    if (on && !wasBoosting_) punch_ = std::max(look.kickDegrees - look.boostDegrees, 0.0f);
    wasBoosting_ = on;
    boost_ += ((on ? 1.0f : 0.0f) - boost_) * easing(dt, on ? kAttackSeconds : look.kickSeconds);
    punch_ *= 1.0f - easing(dt, look.kickSeconds);
    const float wanted = riding ? boost_ * look.boostDegrees + punch_ : 0.0f;
    kick_ += (wanted - kick_) * easing(dt, kAttackSeconds);
    shake_ = riding ? clamp01((bike->speed - look.shakeFrom) / (look.shakeFull - look.shakeFrom)) : 0.0f;
}

void SpeedFeel::lateUpdate() {
    if (!camera_) return;
    const float dt = engine().time().deltaTime();
    settle(chase_ ? chase_->bikeScript : nullptr, dt);
    camera_->fieldOfViewKick = kick_;
    const float a = look.shakeDegrees * shake_;
    if (!(a > 0.0f)) {
        camera_->viewShake = Quat(1.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    const float t = static_cast<float>(engine().time().time) * look.shakeHz;
    camera_->viewShake = euler(a * wobble(t, 0.0f), a * wobble(t, 2.1f), 0.5f * a * wobble(t, 4.4f));
}

} // namespace skid
