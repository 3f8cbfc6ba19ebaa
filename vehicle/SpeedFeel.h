#pragma once
// How speed feels from the chase camera: a slight shake of the view at high speed and a punch
// of the field of view as a boost starts, settling to a little wider while it lasts. Both are
// drawn on top of what the chase rules set (Camera::viewShake and fieldOfViewKick), so the
// camera itself follows the bike exactly as before. Belongs on the chase camera's object and
// reads the bike that camera follows; a crashed bike shakes nothing.
#include "platform/core/Component.h"
#include "vehicle/RideEffectsLook.h"

namespace skid {

class BikeCamera;
class BikeControl;
class Camera;

class SpeedFeel : public Component {
public:
    SpeedFeelLook look;

    // 0 ... 1: how far the boost has come on (at once, and easing out over kickSeconds); the
    // wind streaks follow it.
    float boostShare() const { return boost_; }
    // 0 ... 1: where the bike's speed lies between shakeFrom and shakeFull.
    float shakeShare() const { return shake_; }

    // True while the bike's boost burns: the rules run it and the reservoir lasts.
    static bool boosting(const BikeControl& bike);

protected:
    void onCreated() override;
    void lateUpdate() override;

private:
    void settle(const BikeControl* bike, float dt);

    Camera* camera_ = nullptr;
    BikeCamera* chase_ = nullptr;
    bool wasBoosting_ = false;
    float boost_ = 0.0f;
    float punch_ = 0.0f;  // degrees of the start's punch still to ease out
    float kick_ = 0.0f;   // degrees drawn, smoothed
    float shake_ = 0.0f;
};

} // namespace skid
