#pragma once
// Measurements on rendered sound used by the audio tests.
#include <algorithm>
#include <cmath>
#include <complex>
#include <span>
#include <vector>

namespace skid::test {

inline double rms(std::span<const float> s) {
    if (s.empty()) return 0.0;
    double sum = 0;
    for (float x : s) sum += static_cast<double>(x) * x;
    return std::sqrt(sum / static_cast<double>(s.size()));
}

// The loudest sample's size; not a number when any sample is not finite, so that no level
// check passes.
inline float peak(std::span<const float> s) {
    float p = 0.0f;
    for (float x : s) {
        if (!std::isfinite(x)) return NAN;
        p = std::max(p, std::abs(x));
    }
    return p;
}

// Period by normalised autocorrelation over the first `window` samples: the shortest lag
// whose correlation is within 8 % of the best in [rate/maxHz, rate/minHz], so a signal
// with strong harmonics is not read an octave up, nor a repeated pattern an octave down.
inline double fundamentalHz(std::span<const float> s, int rate, double minHz, double maxHz, size_t window = 11025) {
    const auto minLag = static_cast<size_t>(rate / maxHz);
    const auto maxLag = static_cast<size_t>(rate / minHz);
    window = std::min(window, s.size() - maxLag - 1);
    std::vector<double> r(maxLag + 2, 0.0);
    for (size_t lag = minLag; lag <= maxLag + 1; ++lag) {
        double xy = 0, xx = 0, yy = 0;
        for (size_t i = 0; i < window; ++i) {
            xy += static_cast<double>(s[i]) * s[i + lag];
            xx += static_cast<double>(s[i]) * s[i];
            yy += static_cast<double>(s[i + lag]) * s[i + lag];
        }
        r[lag] = xy / std::sqrt(xx * yy + 1e-30);
    }
    const double best = *std::max_element(r.begin() + static_cast<std::ptrdiff_t>(minLag), r.end());
    for (size_t lag = minLag + 1; lag <= maxLag; ++lag)
        if (r[lag] >= 0.92 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) return rate / static_cast<double>(lag);
    return 0.0;
}

// A loop joins smoothly when the step from its last sample to its first is no larger than
// the largest step inside it, and its two ends are about equally loud (no fade or filter
// warm-up at one end).
struct LoopJoin {
    double wrapStep;
    double largestStep;
    double edgeLoudnessRatio;  // RMS of the first 20 ms over the last 20 ms
};

inline LoopJoin measureJoin(std::span<const float> s, int rate) {
    LoopJoin j{std::abs(static_cast<double>(s.front()) - s.back()), 0.0, 0.0};
    for (size_t i = 1; i < s.size(); ++i) j.largestStep = std::max(j.largestStep, std::abs(static_cast<double>(s[i]) - s[i - 1]));
    const size_t edge = std::min(s.size() / 2, static_cast<size_t>(rate / 50));
    j.edgeLoudnessRatio = rms(s.first(edge)) / std::max(rms(s.last(edge)), 1e-9);
    return j;
}

inline bool joinsSmoothly(const LoopJoin& j) {
    return j.wrapStep <= j.largestStep && j.edgeLoudnessRatio > 0.5 && j.edgeLoudnessRatio < 2.0;
}

// In-place radix-2 FFT (size a power of two); `inverse` leaves the result unscaled.
inline void fft(std::vector<std::complex<double>>& a, bool inverse) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = 2.0 * 3.14159265358979323846 / static_cast<double>(len) * (inverse ? 1.0 : -1.0);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0);
            for (size_t k = 0; k < len / 2; ++k, w *= step) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// The best normalised correlation of `heard` with the looping clip `loop` at any offset into
// it: near 1 when the loop is all there is, about (its loudness / the mix's) when it plays
// in a mix, and near 0 when it is not there at all.
inline double bestLoopMatch(std::span<const float> heard, std::span<const float> loop) {
    const size_t n = loop.size(), m = heard.size();
    if (n == 0 || m == 0) return 0.0;
    // The loop laid end to end over n + m samples, so that every offset sees m samples of it.
    std::vector<double> tiled(n + m);
    for (size_t i = 0; i < tiled.size(); ++i) tiled[i] = loop[i % n];
    size_t size = 1;
    while (size < tiled.size()) size <<= 1;
    std::vector<std::complex<double>> a(size), b(size);
    for (size_t i = 0; i < tiled.size(); ++i) a[i] = tiled[i];
    for (size_t i = 0; i < m; ++i) b[i] = heard[i];
    fft(a, false);
    fft(b, false);
    for (size_t i = 0; i < size; ++i) a[i] *= std::conj(b[i]);
    fft(a, true);
    double heardEnergy = 0.0;
    for (float x : heard) heardEnergy += static_cast<double>(x) * x;
    // The loop's energy under the window at each offset, from running sums.
    std::vector<double> sum(tiled.size() + 1, 0.0);
    for (size_t i = 0; i < tiled.size(); ++i) sum[i + 1] = sum[i] + tiled[i] * tiled[i];
    double best = 0.0;
    for (size_t lag = 0; lag < n; ++lag) {
        const double xy = a[lag].real() / static_cast<double>(size);
        best = std::max(best, xy / std::sqrt(heardEnergy * (sum[lag + m] - sum[lag]) + 1e-30));
    }
    return best;
}

} // namespace skid::test
