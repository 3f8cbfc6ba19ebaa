#pragma once
// The one global listener: volume and pause for every sound, and the pose the game hears
// from. Two volumes multiply: `volume` is the game's own (a race fades it for a pause or an
// offer, the menu sets it back to 1), `masterVolume` is the player's setting, which nothing
// else touches. The pose follows the most recently enabled AudioListenerAnchor (usually on the
// camera); with none, the listener stands at the world origin facing +Z.
#include <vector>

#include "platform/core/Math.h"

namespace skid {

class AudioListenerAnchor;

class AudioListener {
public:
    AudioListener() = default;
    AudioListener(const AudioListener&) = delete;
    AudioListener& operator=(const AudioListener&) = delete;
    ~AudioListener();

    // Limited to [0, 1]; non-finite values are ignored.
    void setVolume(float volume);
    float volume() const { return volume_; }
    // Limited to [0, 1]; non-finite values are ignored.
    void setMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }
    // What an ordinary source is heard at: volume x master volume.
    float gain() const { return volume_ * masterVolume_; }
    // While paused no source advances and the device holds every sound where it is.
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    const AudioListenerAnchor* anchor() const { return anchors_.empty() ? nullptr : anchors_.back(); }
    Vec3 position() const;
    Quat rotation() const;

private:
    friend class AudioListenerAnchor;
    void addAnchor(AudioListenerAnchor& anchor);
    void removeAnchor(const AudioListenerAnchor& anchor);

    float volume_ = 1.0f;
    float masterVolume_ = 1.0f;
    bool paused_ = false;
    std::vector<AudioListenerAnchor*> anchors_;  // enabled anchors, last enabled last
};

} // namespace skid
