#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MixThread.h"
#include "platform/audio/OpenAlDevice.h"
#include "platform/audio/OpenAlOutput.h"
#include "platform/core/Engine.h"

namespace skid {

namespace {

// How far ahead of the sound card the mix is kept: a sound starts about this much later than
// the frame that played it.
constexpr float kMixAhead = 0.04f;

} // namespace

AudioSystem::AudioSystem(Log& log, AudioOptions options)
    : log_(log),
      headroom_(std::isfinite(options.headroom) ? std::clamp(options.headroom, 0.0f, 1.0f) : 1.0f),
      limiterSettings_(options.limiter) {
    if (options.headless) return;
    std::string error;
    const std::string which = options.deviceName.empty() ? "default" : options.deviceName;
    output_ = OpenAlOutput::open(options.deviceName, error);
    if (output_) device_ = OpenAlDevice::open(output_->mixRate(), error);
    if (!device_) {
        output_.reset();
        log_.warning("Audio: cannot open sound device \"" + which + "\": " + error + "; continuing without sound");
        return;
    }
    mixThread_ = std::make_unique<MixThread>(*device_, *output_, limiterSettings_, kMixAhead);
    deviceName_ = output_->name();
    log_.info("Audio: opened \"" + deviceName_ + "\" at " + std::to_string(output_->mixRate()) + " Hz");
}

AudioSystem::~AudioSystem() {
    mixThread_.reset();
    // Sources outliving the system (not the engine's order, but possible in a test) forget it.
    if (device_) device_->makeCurrent();
    for (AudioSource* s : sources_) {
        if (device_) device_->destroyVoice(s->voice_.id);
        s->voice_ = {};
        s->system_ = nullptr;
    }
    sources_.clear();
}

int AudioSystem::mixRate() const { return output_ ? output_->mixRate() : 0; }

std::optional<double> AudioSystem::mixedSeconds() const {
    return device_ ? device_->mixedSeconds() : std::nullopt;
}

size_t AudioSystem::playingCount() const {
    return static_cast<size_t>(std::count_if(sources_.begin(), sources_.end(), [](const AudioSource* s) { return s->isPlaying(); }));
}

void AudioSystem::attach(AudioSource& source) { sources_.push_back(&source); }

void AudioSystem::detach(AudioSource& source) {
    if (device_) {
        device_->makeCurrent();
        device_->destroyVoice(source.voice_.id);
    }
    source.voice_ = {};
    std::erase(sources_, &source);
}

void AudioSystem::endFrame(Engine& engine) {
    const float dt = engine.time().unscaledDelta;
    const bool paused = listener_.paused();
    if (device_) {
        device_->makeCurrent();
        // The game's own volume goes into each source's gain, so that a source can stand above
        // its fades; the player's master volume holds for every sound.
        device_->setListener(listener_.position(), listener_.rotation(), listener_.masterVolume() * headroom_);
    }
    for (AudioSource* s : sources_) {
        if (!paused) s->advance(dt);
        if (device_) syncVoice(*s, paused);
    }
    // Buffers of clips that no source holds any more; cheap, but no need to look every frame.
    if (device_ && engine.time().frameCount % 120 == 0) device_->releaseUnusedBuffers();
}

void AudioSystem::sceneUnloaded(Engine&) {
    if (device_) device_->releaseUnusedBuffers();
}

void AudioSystem::syncVoice(AudioSource& s, bool paused) {
    AudioSource::DeviceVoice& v = s.voice_;
    if (!v.id) {
        if (!s.isPlaying()) return;
        v.id = device_->createVoice();
        if (!v.id) {
            if (!std::exchange(warnedNoVoice_, true))
                log_.warning("Audio: the device has no free voice; some sounds stay silent");
            return;
        }
    }
    if (v.stopSerial != s.stopSerial_) {
        device_->stop(v.id);
        v.stopSerial = s.stopSerial_;
    }
    if (v.clip != s.clip_.get()) {
        device_->attachClip(v.id, s.clip_);
        v.clip = s.clip_.get();
        if (s.clip_) reportBrokenClip(*s.clip_);
    }
    const float gain = s.mute_ ? 0.0f : s.volume_ * (s.ignoresListenerVolume_ ? 1.0f : listener_.volume());
    device_->apply(v.id, VoiceSettings{gain, s.pitch_, s.loop_, s.spatial_,
                                       s.spatial_ ? s.transform().position() : Vec3(0.0f), s.minDistance_,
                                       s.maxDistance_});
    if (paused) {
        device_->pause(v.id);
        return;
    }
    if (s.isPlaying() && v.playSerial != s.playSerial_) {
        device_->restart(v.id);
        v.playSerial = s.playSerial_;
    } else {
        device_->resume(v.id);
    }
}

// A generated clip is only rendered when the device first takes it, so this is where a
// failed synthesis surfaces in a game with sound.
void AudioSystem::reportBrokenClip(const AudioClip& clip) {
    if (clip.problem().empty() || std::ranges::find(reportedClips_, clip.name()) != reportedClips_.end()) return;
    reportedClips_.push_back(clip.name());
    log_.warning("Audio: " + clip.problem() + "; it plays as silence");
}

} // namespace skid
