#pragma once
// OpenAL Soft's mixer, with one AL buffer per clip in use and one AL source per AudioSource
// that has played. It is a loopback device: it places, pans, resamples and sums the voices
// into a buffer when asked (render), so that the mix can pass the limiter before it reaches
// the sound card (OpenAlOutput). Only AudioSystem talks to it; everything else in this
// folder works without it.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"

namespace skid {

// Settings sent to one AL source each frame.
struct VoiceSettings {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool spatial = true;
    Vec3 position{0.0f};  // world, metres (our left-handed axes)
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
};

class OpenAlDevice {
public:
    // A mixer of stereo float frames at `mixRate`. On failure returns nullptr and the reason.
    static std::unique_ptr<OpenAlDevice> open(int mixRate, std::string& error);
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;
    ~OpenAlDevice();

    const std::string& name() const { return name_; }
    int mixRate() const { return mixRate_; }
    // Seconds of sound the mixer has rendered since the device opened, from the device's own
    // clock; none when the driver cannot tell. Unlike the wall clock it stands still while a
    // busy machine keeps the mixer from running.
    std::optional<double> mixedSeconds() const;
    // Several engines may each own a device in one process; the one being updated is made current.
    void makeCurrent();

    void setListener(const Vec3& position, const Quat& rotation, float gain);

    // 0 when the device has no free source.
    unsigned createVoice();
    void destroyVoice(unsigned voice);
    // Stops the voice and gives it the clip (or silence for nullptr).
    void attachClip(unsigned voice, const ClipPtr& clip);
    void apply(unsigned voice, const VoiceSettings& settings);
    void restart(unsigned voice);
    void stop(unsigned voice);
    void pause(unsigned voice);
    void resume(unsigned voice);  // only if this device paused it
    bool playing(unsigned voice) const;

    // Mixes the next `frames` interleaved stereo frames of every playing voice.
    void render(float* stereo, size_t frames);

    // Frees buffers of clips nobody holds any more.
    void releaseUnusedBuffers();
    size_t bufferCount() const { return buffers_.size(); }

private:
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned id = 0;
    };

    OpenAlDevice() = default;
    unsigned bufferFor(const ClipPtr& clip);

    void* device_ = nullptr;   // ALCdevice*
    void* context_ = nullptr;  // ALCcontext*
    void* renderSamples_ = nullptr;  // alcRenderSamplesSOFT, found at run time
    std::string name_;
    int mixRate_ = 0;
    void* readClock_ = nullptr;  // the driver's 64-bit integer query, when it has a device clock
    std::unordered_map<const AudioClip*, Buffer> buffers_;
};

} // namespace skid
