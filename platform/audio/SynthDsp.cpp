/*
 * Builds the shared sine table that sineCycles reads, turns filter settings into the coefficients
 * Biquad::process runs on, and shapes finished sample buffers in place. The table is filled during
 * static initialisation, so sineCycles may be used only after that.
 */
#include "platform/audio/SynthDsp.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace skid::synth {
namespace {

const float* makeSineTable() {
    static std::array<float, detail::kSineTableSize + 1> table = [] {
        // The extra last entry lets sineCycles read i + 1 when i is 4095, so interpolation needs
        // no wrap.
        std::array<float, detail::kSineTableSize + 1> t{};
        for (int i = 0; i <= detail::kSineTableSize; ++i)
            t[static_cast<size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / detail::kSineTableSize));
        return t;
    }();
    return table.data();
}

} // namespace

const float* const detail::kSineTable = makeSineTable();

// Replaces only the coefficients and keeps z1_ and z2_, so a filter can be retuned mid-signal
// without losing its memory. The clamp holds hz below half the sample rate: at 44100 the ceiling
// is 21609.
void Biquad::set(Kind kind, double hz, double q, double sampleRate) {
    hz = std::clamp(hz, 1.0, 0.49 * sampleRate);
    q = std::max(q, 0.05);
    const double w0 = kTwoPi * hz / sampleRate;
    const double cw = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * q);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (kind) {
    case Kind::LowPass: b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = b0; break;
    case Kind::HighPass: b0 = (1 + cw) / 2; b1 = -(1 + cw); b2 = b0; break;
    case Kind::BandPass: b0 = alpha; b1 = 0; b2 = -alpha; break;  // 0 dB peak gain
    }
    const double a0 = 1 + alpha;
    b0_ = static_cast<float>(b0 / a0);
    b1_ = static_cast<float>(b1 / a0);
    b2_ = static_cast<float>(b2 / a0);
    a1_ = static_cast<float>(-2 * cw / a0);
    a2_ = static_cast<float>((1 - alpha) / a0);
}

// 42.3 Hz over 1.5 s is 63.45 cycles, rounded to 63, giving 42 Hz. Seconds must be above zero.
double wholeCycles(double hz, double seconds) {
    return std::max(1.0, std::round(hz * seconds)) / seconds;
}

void removeMean(std::vector<float>& signal) {
    if (signal.empty()) return;
    const double mean = std::accumulate(signal.begin(), signal.end(), 0.0) / static_cast<double>(signal.size());
    for (float& s : signal) s -= static_cast<float>(mean);
}

void normalise(std::vector<float>& signal, float peak) {
    float top = 0.0f;
    for (float s : signal) top = std::max(top, std::abs(s));
    if (top <= 0.0f) return;
    const float k = peak / top;
    for (float& s : signal) s *= k;
}

// A fadeIn of 4 gives gains 0, 0.25, 0.5, 0.75. Where the fades overlap, both gains apply.
void fadeEdges(std::vector<float>& signal, size_t fadeIn, size_t fadeOut) {
    const size_t n = signal.size();
    fadeIn = std::min(fadeIn, n);
    fadeOut = std::min(fadeOut, n);
    for (size_t i = 0; i < fadeIn; ++i) signal[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    for (size_t i = 0; i < fadeOut; ++i) signal[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
}

} // namespace skid::synth
