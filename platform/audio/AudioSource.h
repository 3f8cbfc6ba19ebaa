#pragma once
// A sound player on a scene object: clip, volume, pitch, loop, mute, play from the start,
// stop. The playing state is kept here, whether or not a sound device exists, so game rules
// that ask "is it playing?" behave the same headless and on a real device.
//
// Timing: the AudioSystem moves the play position once per rendered frame by the frame's
// real (unscaled) duration × pitch, except in the frame in which play() was called, because
// a device starts a sound at its next mix. Time scale 0 does not stop sound; a paused
// listener does. A non-looping source stops by itself when the clip's length has played.
// Without an AudioSystem the state is kept but the position never moves.
#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace skid {

class AudioSystem;

class AudioSource : public Component {
public:
    // Pitch is a playback-rate factor. Below 0.05 a loop is a stall rather than a sound; the
    // bike's engine blend (1.2 at idle, 2.2 at the up-shift) stays well inside the top.
    static constexpr float kMinPitch = 0.05f;
    static constexpr float kMaxPitch = 4.0f;

    AudioSource() = default;
    explicit AudioSource(ClipPtr clip) : clip_(std::move(clip)) {}
    ~AudioSource() override;

    // A different clip stops the source (as a real player must); the same clip changes nothing.
    void setClip(ClipPtr clip);
    const ClipPtr& clip() const { return clip_; }

    // Limited to [0, 1]; non-finite values are ignored.
    void setVolume(float volume);
    float volume() const { return volume_; }
    // Limited to [kMinPitch, kMaxPitch]; non-finite values are ignored.
    void setPitch(float pitch);
    float pitch() const { return pitch_; }
    void setLoop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }
    // Muted sources keep playing silently.
    void setMute(bool mute) { mute_ = mute; }
    bool mute() const { return mute_; }
    // Heard at its own volume whatever the listener's game volume: a result's sting that plays
    // while the rest of the game is faded out. The player's master volume and the listener's
    // pause still hold it.
    void setIgnoresListenerVolume(bool ignores) { ignoresListenerVolume_ = ignores; }
    bool ignoresListenerVolume() const { return ignoresListenerVolume_; }

    // Spatial sources are heard from their transform's world position; others (menu clicks,
    // the rider's own engine if wanted) are heard at the listener. Stereo clips always play
    // as they are: a device places only mono sound in space.
    void setSpatial(bool spatial) { spatial_ = spatial; }
    bool spatial() const { return spatial_; }
    // Full volume within minDistance metres, fading beyond, no further fade past maxDistance.
    void setDistances(float minDistance, float maxDistance);
    float minDistance() const { return minDistance_; }
    float maxDistance() const { return maxDistance_; }

    // Starts from the beginning each time the source becomes active and enabled (menu music
    // that restarts whenever its object is switched back on).
    void setPlayOnEnable(bool on) { playOnEnable_ = on; }
    bool playOnEnable() const { return playOnEnable_; }

    // Starts the clip from its beginning, also when it is already playing. Without a clip,
    // or on a source disabled after it was enabled, nothing happens. A play before the
    // object first becomes active starts when it does.
    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    // Play position in the clip, seconds at pitch 1.
    float time() const { return position_; }

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class AudioSystem;

    // What the device was last told, so the system sends only changes.
    struct DeviceVoice {
        unsigned id = 0;
        const AudioClip* clip = nullptr;
        uint64_t playSerial = 0;
        uint64_t stopSerial = 0;
    };

    void joinSystem();
    void leaveSystem();
    void advance(float realDt);  // called by AudioSystem::endFrame

    ClipPtr clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool ignoresListenerVolume_ = false;
    bool spatial_ = true;
    bool playOnEnable_ = false;

    bool playing_ = false;
    bool startedThisFrame_ = false;
    bool live_ = false;          // enabled and active
    bool everLive_ = false;
    bool playWhenLive_ = false;  // play() came before the first enable
    float position_ = 0.0f;
    uint64_t playSerial_ = 0;
    uint64_t stopSerial_ = 0;
    AudioSystem* system_ = nullptr;
    DeviceVoice voice_;
};

} // namespace skid
