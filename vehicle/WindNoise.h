#pragma once
// The wind in the rider's helmet: a loop of rushing air heard at the listener, silent below
// windFrom and loudest at windFull, its pitch rising with the speed. Belongs on the chase
// camera's object and follows the bike that camera follows.
#include "platform/core/Component.h"
#include "platform/audio/AudioClip.h"
#include "vehicle/RideEffectsLook.h"

namespace skid {

class AudioSource;
class BikeCamera;

class WindNoise : public Component {
public:
    SpeedFeelLook look;
    ClipPtr clip;  // the bank's "wind"

    AudioSource* source() const { return source_; }

protected:
    void onCreated() override;
    void update() override;

private:
    AudioSource* source_ = nullptr;
    BikeCamera* chase_ = nullptr;
};

} // namespace skid
