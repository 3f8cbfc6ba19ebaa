#include "platform/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace skid {

Limiter::Limiter(int sampleRate, Settings settings) : settings_(settings) {
    const double rate = std::max(sampleRate, 1);
    settings_.ceiling = std::clamp(std::isfinite(settings_.ceiling) ? settings_.ceiling : 1.0f, 1e-4f, 1.0f);
    window_ = std::max<size_t>(1, static_cast<size_t>(std::lround(std::max(settings_.lookAhead, 0.0f) * rate)));
    const double release = std::max(static_cast<double>(settings_.release), 1.0 / rate);
    releaseStep_ = static_cast<float>(1.0 - std::exp(-1.0 / (release * rate)));
    delay_.assign(window_ * 2, 0.0f);
    lowFrames_.assign(window_, 0);
    lowNeeds_.assign(window_, 1.0f);
    held_.assign(window_, 1.0f);
    heldSum_ = static_cast<double>(window_);
}

float Limiter::lowestNeed(float need) {
    // Frames that leave the window with this one drop out at the front...
    while (lowCount_ > 0 && frame_ - lowFrames_[lowFirst_] >= window_) {
        lowFirst_ = (lowFirst_ + 1) % window_;
        --lowCount_;
    }
    // ...and needs that this one undercuts can never be the lowest again.
    while (lowCount_ > 0 && lowNeeds_[(lowFirst_ + lowCount_ - 1) % window_] >= need) --lowCount_;
    const size_t at = (lowFirst_ + lowCount_) % window_;
    lowFrames_[at] = frame_;
    lowNeeds_[at] = need;
    ++lowCount_;
    return lowNeeds_[lowFirst_];
}

void Limiter::process(float* stereo, size_t frames) {
    const float ceiling = settings_.ceiling;
    for (size_t i = 0; i < frames; ++i, ++frame_) {
        float* x = stereo + 2 * i;
        for (int c = 0; c < 2; ++c)
            if (!std::isfinite(x[c])) x[c] = 0.0f;
        const float loudest = std::max(std::abs(x[0]), std::abs(x[1]));
        const float need = loudest > ceiling ? ceiling / loudest : 1.0f;
        const float low = lowestNeed(need);

        const float held = std::min(low, lastHeld_ + (1.0f - lastHeld_) * releaseStep_);
        lastHeld_ = held;
        const size_t slot = frame_ % window_;
        // Gains are floats of a narrow range: their running sum in a double does not drift.
        heldSum_ += static_cast<double>(held) - static_cast<double>(held_[slot]);
        held_[slot] = held;
        gain_ = std::min(static_cast<float>(heldSum_ / static_cast<double>(window_)), 1.0f);

        // In goes this frame, out comes the one L - 1 frames before it.
        delay_[2 * slot] = x[0];
        delay_[2 * slot + 1] = x[1];
        const size_t out = (frame_ + 1) % window_;
        x[0] = delay_[2 * out] * gain_;
        x[1] = delay_[2 * out + 1] * gain_;
    }
}

} // namespace skid
