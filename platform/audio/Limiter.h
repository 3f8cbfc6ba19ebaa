#pragma once
// A look-ahead peak limiter for the final stereo mix: no sample leaves it louder than the
// ceiling, and below the ceiling it passes the sound unchanged, only delayed.
//
// For every frame x[n] the gain that would just fit it under the ceiling is
//   need[n] = min(1, ceiling / max(|left|, |right|)).
// low[n] is the lowest need of the last L frames (L = look-ahead); held[n] follows low[n]
// down at once and back up no faster than the release allows; the frame x[n - L + 1] leaves
// with the average of the last L held values. Every one of those L values was taken over a
// window that holds that frame, so none is above its need, and neither is their average:
// the ceiling holds exactly. The attack is thereby a ramp of L frames that ends on the peak,
// the release a first-order rise with the given time constant.
#include <cstddef>
#include <vector>

namespace skid {

class Limiter {
public:
    struct Settings {
        float ceiling = 0.891f;     // linear, of full scale (-1 dBFS)
        float lookAhead = 0.0015f;  // seconds: the attack ramp, and (one frame less) the delay
        float release = 0.12f;      // seconds to come 63 % of the way back from a reduction
    };

    Limiter(int sampleRate, Settings settings);
    explicit Limiter(int sampleRate) : Limiter(sampleRate, Settings{}) {}

    // In place, over `frames` interleaved stereo frames. Non-finite samples come out silent.
    void process(float* stereo, size_t frames);

    const Settings& settings() const { return settings_; }
    size_t delayFrames() const { return window_ - 1; }
    // The gain the last frame left with: 1 while nothing is held down.
    float gain() const { return gain_; }

private:
    float lowestNeed(float need);

    Settings settings_;
    size_t window_;      // L, frames (at least 1)
    float releaseStep_;  // share of the way back up per frame
    size_t frame_ = 0;   // frames seen

    std::vector<float> delay_;  // the last L input frames, interleaved, a ring
    // The lowest need of the last L frames: a ring of (frame, need) with rising needs.
    std::vector<size_t> lowFrames_;
    std::vector<float> lowNeeds_;
    size_t lowFirst_ = 0, lowCount_ = 0;
    // The last L held values and their sum, for the average.
    std::vector<float> held_;
    double heldSum_ = 0.0;
    float lastHeld_ = 1.0f;
    float gain_ = 1.0f;
};

} // namespace skid
