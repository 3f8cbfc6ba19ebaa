#pragma once
// Small signal-processing pieces for SoundSynth: a seeded noise source, a sine table, biquad
// filters and the "periodic render" that makes a filtered loop close on itself. Internal to
// platform/audio.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace skid::synth {

inline constexpr double kTwoPi = 6.283185307179586;

// xorshift32: the same seed gives the same sound on every machine.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    float bipolar() { return static_cast<float>(next() >> 8) * (2.0f / 16777216.0f) - 1.0f; }  // [-1, 1)
    float unit() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }            // [0, 1)

private:
    uint32_t state_;
};

namespace detail {
inline constexpr int kSineTableSize = 4096;
extern const float* const kSineTable;  // kSineTableSize + 1 entries, one whole cycle
} // namespace detail

// sin(2π·cycles), from a table: several times cheaper than std::sin and plenty for game
// sounds. Inline because the synthesiser calls it millions of times for each clip.
inline float sineCycles(double cycles) {
    auto whole = static_cast<int64_t>(cycles);
    if (cycles < static_cast<double>(whole)) --whole;  // floor without a library call
    const double pos = (cycles - static_cast<double>(whole)) * detail::kSineTableSize;
    const auto i = static_cast<int>(pos);
    const auto t = static_cast<float>(pos - i);
    return detail::kSineTable[i] + (detail::kSineTable[i + 1] - detail::kSineTable[i]) * t;
}

// A steady sine by rotation: two multiply-adds a sample, for notes of fixed pitch. Its
// harmonics come from the multiple-angle identities: sin 2x = 2 sin x cos x,
// sin 3x = sin x (3 - 4 sin² x).
class Phasor {
public:
    Phasor(double hz, double sampleRate)
        : cw_(std::cos(kTwoPi * hz / sampleRate)), sw_(std::sin(kTwoPi * hz / sampleRate)) {}
    double sin() const { return s_; }
    double sin2() const { return 2.0 * s_ * c_; }
    double sin3() const { return s_ * (3.0 - 4.0 * s_ * s_); }
    void step() {
        const double c = c_ * cw_ - s_ * sw_;
        s_ = s_ * cw_ + c_ * sw_;
        c_ = c;
    }

private:
    double cw_, sw_;
    double c_ = 1.0, s_ = 0.0;
};

// RBJ biquad, transposed direct form II.
class Biquad {
public:
    enum class Kind { LowPass, BandPass, HighPass };
    Biquad() = default;
    Biquad(Kind kind, double hz, double q, double sampleRate) { set(kind, hz, q, sampleRate); }
    void set(Kind kind, double hz, double q, double sampleRate);
    float process(float x) {
        const float y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }
    // In place over a block; the state lives in registers rather than being reloaded for
    // every sample (the samples could alias the members as far as the compiler knows).
    void processBlock(float* x, size_t n) {
        float z1 = z1_, z2 = z2_;
        for (size_t i = 0; i < n; ++i) {
            const float in = x[i];
            const float y = b0_ * in + z1;
            z1 = b1_ * in - a1_ * y + z2;
            z2 = b2_ * in - a2_ * y;
            x[i] = y;
        }
        z1_ = z1;
        z2_ = z2;
    }

private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float z1_ = 0, z2_ = 0;
};

// Frequency rounded so that a loop of `seconds` holds a whole number of its cycles (at least one).
double wholeCycles(double hz, double seconds);

// Runs `block(first, data, count)` (a filter with memory, working in place on the samples
// from loop index `first` on) over the loop's last `warmUp` samples and then over the whole
// loop: the loop then starts in the state its own end leaves the filter in, so the join is
// as smooth as any other point. The filters here forget their past within milliseconds, so a
// tenth of a second of warm-up is as good as a whole extra pass.
template <class Block>
void filterPeriodic(std::vector<float>& signal, Block&& block, size_t warmUp) {
    warmUp = std::min(warmUp, signal.size());
    std::vector<float> tail(signal.end() - static_cast<std::ptrdiff_t>(warmUp), signal.end());
    block(signal.size() - warmUp, tail.data(), tail.size());
    block(size_t{0}, signal.data(), signal.size());
}

inline void filterPeriodic(std::vector<float>& signal, Biquad& filter, size_t warmUp) {
    filterPeriodic(signal, [&](size_t, float* data, size_t count) { filter.processBlock(data, count); }, warmUp);
}

void removeMean(std::vector<float>& signal);
// Scales so that the largest magnitude is `peak` (a silent signal stays silent).
void normalise(std::vector<float>& signal, float peak);
// Short linear fades at both ends of a one-shot sound, against clicks.
void fadeEdges(std::vector<float>& signal, size_t fadeIn, size_t fadeOut);

} // namespace skid::synth
