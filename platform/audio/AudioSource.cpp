/*
 * Keeps the playing state of one source without asking the device. play() and stop() change fields
 * and raise serials, which AudioSystem compares with those it last acted on. The source joins the
 * system at its first effective play and stays joined through stops, until it is destroyed or the
 * system goes.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace skid {

AudioSource::~AudioSource() { leaveSystem(); }

void AudioSource::setClip(ClipPtr clip) {
    if (clip == clip_) return;
    if (playing_) stop();
    clip_ = std::move(clip);
    position_ = 0.0f;
}

void AudioSource::setVolume(float volume) {
    if (std::isfinite(volume)) volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::setPitch(float pitch) {
    if (std::isfinite(pitch)) pitch_ = std::clamp(pitch, kMinPitch, kMaxPitch);
}

void AudioSource::setDistances(float minDistance, float maxDistance) {
    if (!std::isfinite(minDistance) || !std::isfinite(maxDistance)) return;
    minDistance_ = std::max(minDistance, 0.01f);
    maxDistance_ = std::max(maxDistance, minDistance_);
}

void AudioSource::play() {
    if (!clip_) return;
    if (!live_) {
        // Before the first enable the request waits for onEnable; after a later disable it is
        // dropped.
        if (!everLive_) playWhenLive_ = true;
        return;
    }
    playing_ = true;
    startedThisFrame_ = true;
    position_ = 0.0f;
    ++playSerial_;
    joinSystem();
}

void AudioSource::stop() {
    // Cancels a play still waiting for the first enable, although nothing is playing yet.
    playWhenLive_ = false;
    if (!playing_) return;
    playing_ = false;
    position_ = 0.0f;
    ++stopSerial_;
}

void AudioSource::onEnable() {
    live_ = true;
    everLive_ = true;
    // The exchange stands first so that a waiting request is cleared even when playOnEnable_ is
    // set; one play() serves both.
    if (std::exchange(playWhenLive_, false) || playOnEnable_) play();
}

void AudioSource::onDisable() {
    stop();
    live_ = false;
}

void AudioSource::onDestroy() { leaveSystem(); }

void AudioSource::joinSystem() {
    if (system_) return;
    system_ = engine().system<AudioSystem>();
    if (system_) system_->attach(*this);
}

void AudioSource::leaveSystem() {
    if (!system_) return;
    system_->detach(*this);
    system_ = nullptr;
}

void AudioSource::advance(float realDt) {
    if (!playing_) return;
    if (std::exchange(startedThisFrame_, false)) return;
    const float length = clip_ ? clip_->length() : 0.0f;
    position_ += realDt * pitch_;
    if (loop_ && length > 0.0f) {
        // fmod keeps the overshoot: in a 2 s clip, 1.9 plus a step of 0.3 gives 2.2 and wraps to
        // 0.2.
        position_ = std::fmod(position_, length);
    } else if (position_ >= length) {
        // Ran out by itself: the device finishes the same clip on its own, so no stop is sent.
        playing_ = false;
        position_ = 0.0f;
    }
}

} // namespace skid
