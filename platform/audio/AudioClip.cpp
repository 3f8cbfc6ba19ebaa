#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace skid {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)) {}

ClipResult AudioClip::fromSamples(std::string name, int channels, int sampleRate, std::vector<float> interleaved) {
    auto fail = [&](const std::string& field, const std::string& reason) {
        return ClipResult{nullptr, name + ": " + field + ": " + reason};
    };
    if (channels < 1 || channels > kMaxChannels)
        return fail("channels", std::to_string(channels) + " channels (only mono and stereo are played)");
    if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate)
        return fail("sampleRate", std::to_string(sampleRate) + " Hz is out of range");
    if (interleaved.size() % static_cast<size_t>(channels) != 0)
        return fail("samples", "sample count is not a whole number of frames");
    for (float& s : interleaved) {
        if (!std::isfinite(s)) return fail("samples", "a sample is not finite");
        s = std::clamp(s, -1.0f, 1.0f);
    }
    return ClipResult{ClipPtr(new AudioClip(std::move(name), channels, sampleRate, std::move(interleaved))), {}};
}

ClipResult AudioClip::fromPcm16(std::string name, int channels, int sampleRate, std::span<const int16_t> interleaved) {
    std::vector<float> samples(interleaved.size());
    std::transform(interleaved.begin(), interleaved.end(), samples.begin(),
                   [](int16_t s) { return static_cast<float>(s) / 32768.0f; });
    return fromSamples(std::move(name), channels, sampleRate, std::move(samples));
}

std::vector<int16_t> AudioClip::toPcm16() const {
    std::vector<int16_t> out(samples_.size());
    std::transform(samples_.begin(), samples_.end(), out.begin(), [](float s) {
        // The same 1/32768 step as fromPcm16, so 16-bit data survives a round trip exactly.
        return static_cast<int16_t>(std::clamp(std::lround(s * 32768.0f), -32768L, 32767L));
    });
    return out;
}

} // namespace skid
