#pragma once
// The flame at an exhaust pipe while the boost burns. It follows the exhaust's smoke, whose
// rate the bike's rules drive (up to BikeEffects::kBoostExhaustRate while boosting, easing to
// 0 after): the flame's length is that share of its full length, with a flicker on top. It
// belongs on the exhaust's object, whose up points out of the pipe, and makes its cone there.
#include "platform/core/Component.h"
#include "vehicle/RideEffectsLook.h"

namespace skid {

class MeshRenderer;
class ParticleSystem;

class BoostFlame : public Component {
public:
    BoostLook look;
    ParticleSystem* exhaust = nullptr;  // taken from this object when not given
    float phase = 0.0f;                 // s: two pipes flicker out of step

    // 0 ... 1, how hard it burns now.
    float strength() const;

protected:
    void onCreated() override;
    void update() override;

private:
    Transform* flame_ = nullptr;
    MeshRenderer* mesh_ = nullptr;
};

} // namespace skid
