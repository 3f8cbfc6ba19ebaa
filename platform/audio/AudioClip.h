#pragma once
// Sound data in memory: interleaved samples in [-1, 1], one or two channels, one sample
// rate. Clips are immutable once made and shared between sources, so a clip that twenty
// sources play is decoded and uploaded once.
//
// A clip may also be made from a generator that renders its samples the first time anything
// reads them (samples(), toPcm16(), a device upload, a WAV writer). Its name, layout and
// length are known from the start, so a run that never plays sound (headless) never pays for
// synthesis. Like the rest of the engine this is for the one game thread: no locks.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/LoadResult.h"

namespace skid {

class AudioClip;
using ClipPtr = std::shared_ptr<const AudioClip>;

// A made or loaded clip, or the reason it could not be made (file, field, reason).
using ClipResult = LoadResult<ClipPtr>;

class AudioClip {
public:
    static constexpr int kMaxChannels = 2;
    static constexpr int kMinSampleRate = 1000;
    static constexpr int kMaxSampleRate = 384000;

    // Renders frames × channels interleaved samples.
    using Generator = std::function<std::vector<float>()>;

    // `interleaved` holds frames × channels samples. Non-finite samples, a channel count
    // other than 1 or 2, a sample rate out of range or a ragged last frame are refused;
    // samples beyond full scale are clipped to [-1, 1].
    static ClipResult fromSamples(std::string name, int channels, int sampleRate,
                                  std::vector<float> interleaved);
    static ClipResult fromPcm16(std::string name, int channels, int sampleRate,
                                std::span<const int16_t> interleaved);
    // Channels and rate are checked now; `generate` runs once, on the first read, and its
    // output is checked as fromSamples checks. Output that fromSamples would refuse (a
    // non-finite sample, a count other than frames × channels, a thrown exception) leaves the
    // clip silent at the promised length, with the reason in problem(): a broken sound must
    // not take the game down, and whoever reads the clip with a log at hand reports it.
    static ClipResult fromGenerator(std::string name, int channels, int sampleRate, size_t frames,
                                    Generator generate);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    size_t frameCount() const { return frames_; }
    // Duration at pitch 1, seconds.
    float length() const { return static_cast<float>(frameCount()) / static_cast<float>(sampleRate_); }
    std::span<const float> samples() const;
    // Samples rounded to 16 bits, as most devices take them.
    std::vector<int16_t> toPcm16() const;

    // False while a generated clip has not been read yet.
    bool samplesReady() const { return !generate_; }
    // Why a generated clip came out silent ("name: field: reason"); empty when it did not,
    // and always empty before the first read.
    const std::string& problem() const { return problem_; }

private:
    AudioClip(std::string name, int channels, int sampleRate, size_t frames);
    // The field and reason of a fault (reason empty when there is none).
    static DataError checkLayout(int channels, int sampleRate);
    // Clips to full scale in place; the reason when a sample is not finite.
    static DataError checkSamples(std::vector<float>& samples);
    void generate() const;

    std::string name_;
    int channels_;
    int sampleRate_;
    size_t frames_;
    // Filled once: at creation, or by the generator on first read. Reading is what the
    // outside sees, and it gives the same samples whenever it happens.
    mutable std::vector<float> samples_;
    mutable Generator generate_;
    mutable std::string problem_;
};

} // namespace skid
