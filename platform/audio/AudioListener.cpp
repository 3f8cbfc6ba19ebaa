/*
 * Keeps both volumes in range and works out the listening pose on request from the last entry in a
 * list that anchors join and leave by themselves.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListenerAnchor.h"
#include "platform/core/Transform.h"

namespace skid {

AudioListener::~AudioListener() {
    // Anchors outliving the system must not reach back into it.
    for (AudioListenerAnchor* a : anchors_) a->listener_ = nullptr;
}

void AudioListener::setVolume(float volume) {
    // The finite check is needed because clamp would hand a NaN straight through to gain().
    if (std::isfinite(volume)) volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioListener::setMasterVolume(float volume) {
    if (std::isfinite(volume)) masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

Vec3 AudioListener::position() const {
    const AudioListenerAnchor* a = anchor();
    return a ? a->transform().position() : Vec3(0.0f);
}

Quat AudioListener::rotation() const {
    const AudioListenerAnchor* a = anchor();
    return a ? a->transform().rotation() : Quat(1, 0, 0, 0);
}

void AudioListener::addAnchor(AudioListenerAnchor& anchor) {
    // Removing first keeps an anchor listed once, so a repeated add moves it to the end, where
    // anchor() looks.
    removeAnchor(anchor);
    anchors_.push_back(&anchor);
}

void AudioListener::removeAnchor(const AudioListenerAnchor& anchor) {
    std::erase(anchors_, &anchor);
}

} // namespace skid
