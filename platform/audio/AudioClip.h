#pragma once
// Sound data in memory: interleaved samples in [-1, 1], one or two channels, one sample
// rate. Clips are immutable once made and shared between sources, so a clip that twenty
// sources play is decoded and uploaded once.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace skid {

class AudioClip;
using ClipPtr = std::shared_ptr<const AudioClip>;

// A made or loaded clip, or the reason it could not be made (file, field, reason).
struct ClipResult {
    ClipPtr clip;
    std::string error;

    bool ok() const { return clip != nullptr; }
};

class AudioClip {
public:
    static constexpr int kMaxChannels = 2;
    static constexpr int kMinSampleRate = 1000;
    static constexpr int kMaxSampleRate = 384000;

    // `interleaved` holds frames × channels samples. Non-finite samples, a channel count
    // other than 1 or 2, a sample rate out of range or a ragged last frame are refused;
    // samples beyond full scale are clipped to [-1, 1].
    static ClipResult fromSamples(std::string name, int channels, int sampleRate,
                                  std::vector<float> interleaved);
    static ClipResult fromPcm16(std::string name, int channels, int sampleRate,
                                std::span<const int16_t> interleaved);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    size_t frameCount() const { return samples_.size() / static_cast<size_t>(channels_); }
    // Duration at pitch 1, seconds.
    float length() const { return static_cast<float>(frameCount()) / static_cast<float>(sampleRate_); }
    std::span<const float> samples() const { return samples_; }
    // Samples rounded to 16 bits, as most devices take them.
    std::vector<int16_t> toPcm16() const;

private:
    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

    std::string name_;
    int channels_;
    int sampleRate_;
    std::vector<float> samples_;
};

} // namespace skid
