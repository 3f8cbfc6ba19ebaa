#include "vehicle/WindNoise.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "vehicle/BikeCamera.h"
#include "vehicle/BikeControl.h"

namespace skid {

void WindNoise::onCreated() {
    chase_ = gameObject().getComponent<BikeCamera>();
    if (!clip) return;
    source_ = &gameObject().addComponent<AudioSource>(clip);
    source_->setLoop(true);
    source_->setSpatial(false);
    source_->setVolume(0.0f);
    source_->play();
}

void WindNoise::update() {
    if (!source_) return;
    const BikeControl* bike = chase_ ? chase_->bikeScript : nullptr;
    const float t = bike ? clamp01((bike->speed - look.windFrom) / (look.windFull - look.windFrom)) : 0.0f;
    // Wind noise grows faster than the speed: quiet at a cruise, a roar near the top.
    source_->setVolume(look.windVolume * t * std::sqrt(t));
    source_->setPitch(lerp(look.windPitchLow, look.windPitchHigh, t));
}

} // namespace skid
