#pragma once
// Sound for one engine: the listener, the sources that have played, and the OpenAL Soft
// device when there is one. Headless (asked for, or when no device opens) the same source
// state is kept and advanced, so game rules and tests see the same playing flags either way.
//
// With a device, each frame mirrors the sources to OpenAL Soft's mixer (OpenAlDevice); on
// a thread of its own (MixThread) the mixer places and sums them, the sum is turned down by
// the mix's headroom, passes the limiter and is queued on the sound card (OpenAlOutput)
// a little ahead of what it plays.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/Limiter.h"
#include "platform/core/EngineSystem.h"

namespace skid {

class AudioClip;
class AudioSource;
class Log;
class MixThread;
class OpenAlDevice;
class OpenAlOutput;

struct AudioOptions {
    bool headless = false;   // no device at all (--headless, tests)
    std::string deviceName;  // empty: the system's default output
    // The whole mix's gain before the limiter: room for several loud sounds at once, so
    // that the limiter only catches the rare pile-up (0.5 is -6 dB).
    float headroom = 0.5f;
    Limiter::Settings limiter;
};

class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(Log& log, AudioOptions options = {});
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    ~AudioSystem() override;

    AudioListener& listener() { return listener_; }
    const AudioListener& listener() const { return listener_; }

    bool hasDevice() const { return device_ != nullptr; }
    // "headless" without a device.
    const std::string& deviceName() const { return deviceName_; }
    int mixRate() const;
    float headroom() const { return headroom_; }
    // The limiter's on the way to the sound card (with a device).
    const Limiter::Settings& limiterSettings() const { return limiterSettings_; }
    // Seconds the device's mixer has rendered since it opened; none headless or when the
    // driver has no device clock.
    std::optional<double> mixedSeconds() const;
    size_t playingCount() const;

    // Advances every source by the frame's real time and mirrors it to the device.
    void endFrame(Engine& engine) override;
    void sceneUnloaded(Engine& engine) override;

private:
    friend class AudioSource;
    void attach(AudioSource& source);
    void detach(AudioSource& source);
    void syncVoice(AudioSource& source, bool paused);
    void reportBrokenClip(const AudioClip& clip);

    Log& log_;
    AudioListener listener_;
    float headroom_;
    Limiter::Settings limiterSettings_;
    std::unique_ptr<OpenAlOutput> output_;
    std::unique_ptr<OpenAlDevice> device_;
    std::unique_ptr<MixThread> mixThread_;  // after the two it uses, so it stops first
    std::string deviceName_ = "headless";
    std::vector<AudioSource*> sources_;
    bool warnedNoVoice_ = false;
    std::vector<std::string> reportedClips_;  // names of clips whose synthesis failed, logged once each
};

} // namespace skid
