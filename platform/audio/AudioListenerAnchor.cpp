/*
 * Enters the anchor in the audio system's listener on enable and takes it out again on disable or
 * destruction.
 */
#include "platform/audio/AudioListenerAnchor.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace skid {

AudioListenerAnchor::~AudioListenerAnchor() {
    // Null when never registered, already disabled, or when the listener was destroyed first.
    if (listener_) listener_->removeAnchor(*this);
}

void AudioListenerAnchor::onEnable() {
    if (auto* audio = engine().system<AudioSystem>()) {
        listener_ = &audio->listener();
        listener_->addAnchor(*this);
    }
}

void AudioListenerAnchor::onDisable() {
    if (listener_) listener_->removeAnchor(*this);
    listener_ = nullptr;
}

} // namespace skid
