#pragma once
// Sparks and debris when the bike goes down: a burst of each at the moment BikeControl.crash
// turns on, and sparks trailing while the fallen bike still slides fast. Belongs on the bike's
// root; makes its two particle systems under it, spraying upwards whichever way the bike
// lies.
#include "platform/core/Component.h"
#include "vehicle/RideEffectsLook.h"

namespace skid {

class BikeControl;
class ParticleSystem;

class CrashDebris : public Component {
public:
    CrashLook look;
    uint32_t seed = 1;

    ParticleSystem* sparks() const { return sparks_; }
    ParticleSystem* debris() const { return debris_; }

protected:
    void onCreated() override;
    void update() override;

private:
    ParticleSystem& addSystem(const char* name, const ParticleSettings& settings, uint32_t seedOffset);
    void aim(ParticleSystem& ps) const;

    BikeControl* bike_ = nullptr;
    ParticleSystem* sparks_ = nullptr;
    ParticleSystem* debris_ = nullptr;
    bool wasCrashed_ = false;
};

} // namespace skid
