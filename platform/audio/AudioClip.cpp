/*
 * Makes clips from floats, 16-bit samples or a deferred generator, and hands their samples back.
 * 16-bit input is converted and passed to fromSamples, so both share one set of checks. A
 * generated clip has only its layout checked at creation; its samples are rendered and checked
 * inside the first samples() call, which toPcm16 also goes through.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace skid {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, size_t frames)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), frames_(frames) {}

DataError AudioClip::checkLayout(int channels, int sampleRate) {
    if (channels < 1 || channels > kMaxChannels)
        return {{}, "channels", std::to_string(channels) + " channels (only mono and stereo are played)"};
    if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate)
        return {{}, "sampleRate", std::to_string(sampleRate) + " Hz is out of range"};
    return {};
}

// The finite test comes before the clamp because clamping would let a NaN through and turn an
// infinity into full scale. On failure the samples before the bad one are already clipped.
DataError AudioClip::checkSamples(std::vector<float>& samples) {
    for (float& s : samples) {
        if (!std::isfinite(s)) return {{}, "samples", "a sample is not finite"};
        s = std::clamp(s, -1.0f, 1.0f);
    }
    return {};
}

ClipResult AudioClip::fromSamples(std::string name, int channels, int sampleRate, std::vector<float> interleaved) {
    DataError why = checkLayout(channels, sampleRate);
    // The layout check has to pass first: it rules out zero channels, which would make this a
    // division by zero.
    if (why.reason.empty() && interleaved.size() % static_cast<size_t>(channels) != 0)
        why = {{}, "samples", "sample count is not a whole number of frames"};
    if (why.reason.empty()) why = checkSamples(interleaved);
    if (!why.reason.empty()) return DataError{std::move(name), why.field, why.reason};
    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    // The constructor is private, so make_shared cannot be used. ClipPtr points to a const clip;
    // the assignment below compiles because samples_ is mutable.
    ClipPtr clip(new AudioClip(std::move(name), channels, sampleRate, frames));
    clip->samples_ = std::move(interleaved);
    return clip;
}

ClipResult AudioClip::fromPcm16(std::string name, int channels, int sampleRate, std::span<const int16_t> interleaved) {
    std::vector<float> samples(interleaved.size());
    // -32768 becomes exactly -1, and 32767 becomes just under 1.
    std::transform(interleaved.begin(), interleaved.end(), samples.begin(),
                   [](int16_t s) { return static_cast<float>(s) / 32768.0f; });
    return fromSamples(std::move(name), channels, sampleRate, std::move(samples));
}

ClipResult AudioClip::fromGenerator(std::string name, int channels, int sampleRate, size_t frames, Generator generate) {
    DataError why = checkLayout(channels, sampleRate);
    if (why.reason.empty() && !generate) why = {{}, "samples", "no generator"};
    if (!why.reason.empty()) return DataError{std::move(name), why.field, why.reason};
    auto clip = std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, sampleRate, frames));
    clip->generate_ = std::move(generate);
    return ClipPtr(std::move(clip));
}

// Const because it runs from samples(), so it writes only mutable members. While the generator
// runs, generate_ is already empty and samplesReady() is true.
void AudioClip::generate() const {
    // Moved out first: whatever happens below, the generator never runs twice.
    const Generator render = std::exchange(generate_, nullptr);
    const size_t expected = frames_ * static_cast<size_t>(channels_);
    DataError why;
    try {
        samples_ = render();
    } catch (const std::exception& e) {
        samples_.clear();
        why = {{}, "samples", std::string("the generator failed: ") + e.what()};
    }
    if (why.reason.empty() && samples_.size() != expected)
        why = {{}, "samples", "the generator made " + std::to_string(samples_.size()) + " samples for " +
                                  std::to_string(expected)};
    if (why.reason.empty()) why = checkSamples(samples_);
    if (why.reason.empty()) return;
    problem_ = DataError{name_, why.field, why.reason}.message();
    // Replaces partial or wrongly sized output too, so the sample count still matches frameCount()
    // times channels().
    samples_.assign(expected, 0.0f);
}

// The span points into the clip and must not outlive it.
std::span<const float> AudioClip::samples() const {
    if (generate_) generate();
    return samples_;
}

std::vector<int16_t> AudioClip::toPcm16() const {
    const std::span<const float> in = samples();
    std::vector<int16_t> out(in.size());
    // Full scale has no 16-bit value: 1.0 gives 32768 and is clamped to 32767, while -1.0 fits as
    // -32768.
    std::transform(in.begin(), in.end(), out.begin(), [](float s) {
        // The same 1/32768 step as fromPcm16, so 16-bit data survives a round trip exactly.
        return static_cast<int16_t>(std::clamp(std::lround(s * 32768.0f), -32768L, 32767L));
    });
    return out;
}

} // namespace skid
