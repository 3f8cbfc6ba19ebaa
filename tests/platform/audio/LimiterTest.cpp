// The mix's limiter: transparent below its ceiling, never above it, smooth, and back to no
// reduction once the loud part has gone.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "platform/audio/Limiter.h"
#include "tests/platform/audio/SignalChecks.h"

namespace skid {
namespace {

// Shared by sine() and the limiters, so that frequencies in Hz and times in seconds agree between
// signal and limiter.
constexpr int kRate = 44100;

// Interleaved stereo: `left(i)` on the left, `right(i)` on the right.
std::vector<float> stereo(size_t frames, const std::function<float(size_t)>& left,
                          const std::function<float(size_t)>& right) {
    // Frame i sits at 2i and 2i + 1. The left function is called before the right one in each
    // frame, which fixes the order in which generators sharing one random engine draw their
    // numbers.
    std::vector<float> s(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        s[2 * i] = left(i);
        s[2 * i + 1] = right(i);
    }
    return s;
}

float sine(size_t i, double hz, float amplitude) {
    return amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / kRate));
}

// With d frames of delay, the first 2d samples out are zeros and sample i then equals input i -
// 2d. The comparison is exact, so even a gain a hair below 1 would fail. The last d frames of
// input stay inside the limiter and are not checked.
TEST(Limiter, BelowTheCeilingTheSoundOnlyComesLater) {
    Limiter limiter(kRate);
    const auto in = stereo(kRate / 4, [](size_t i) { return sine(i, 440, 0.85f); }, [](size_t i) { return sine(i, 97, -0.6f); });
    std::vector<float> out = in;
    limiter.process(out.data(), out.size() / 2);
    const size_t d = limiter.delayFrames();
    EXPECT_GT(d, 0u);
    for (size_t i = 0; i < 2 * d; ++i) ASSERT_EQ(out[i], 0.0f) << i;
    for (size_t i = 2 * d; i < out.size(); ++i) ASSERT_EQ(out[i], in[i - 2 * d]) << i;
    EXPECT_EQ(limiter.gain(), 1.0f);
}

TEST(Limiter, NothingLeavesAboveTheCeiling) {
    // Fixed seed, so the noise is the same on each run with the same library. The noise lambdas
    // hold references to both objects, which must outlive the cases.
    std::mt19937 rng(7);
    std::normal_distribution<float> gauss(0.0f, 1.0f);
    struct Case {
        std::string name;
        std::function<float(size_t)> left, right;
    };
    const std::vector<Case> cases = {
        {"a sine at twice full scale", [](size_t i) { return sine(i, 220, 2.0f); }, [](size_t i) { return sine(i, 220, 2.0f); }},
        {"one channel far over", [](size_t i) { return sine(i, 3000, 6.0f); }, [](size_t i) { return sine(i, 50, 0.2f); }},
        {"a lone spike", [](size_t i) { return i == 5000 ? 40.0f : 0.1f; }, [](size_t) { return 0.0f; }},
        {"a step up and back", [](size_t i) { return i > 3000 && i < 9000 ? -3.0f : 0.3f; }, [](size_t) { return 0.3f; }},
        {"loud noise", [&](size_t) { return 1.5f * gauss(rng); }, [&](size_t) { return 1.5f * gauss(rng); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fed in uneven blocks, as frames hand the mix over.
        std::vector<float> s = stereo(kRate / 2, c.left, c.right);
        // A fresh limiter for each case, so no gain reduction or delayed sound carries over from
        // the one before.
        Limiter limiter(kRate);
        // Block sizes run 1, 8, 57, 400, 807, 665 and so on, always within 1 to 997. The position
        // moves on by the old size before the next is worked out, and the last block is cut to the
        // frames left.
        for (size_t at = 0, block = 1; at < s.size() / 2; at += block, block = block * 7 % 997 + 1)
            limiter.process(s.data() + 2 * at, std::min(block, s.size() / 2 - at));
        EXPECT_LE(test::peak(s), limiter.settings().ceiling * (1.0f + 1e-6f));
        EXPECT_GT(test::peak(s), 0.8f * limiter.settings().ceiling) << "a limiter, not a fader";
    }
}

// A burst over the ceiling, then a quiet tone: the gain ramps down over the look-ahead,
// never in a jump, and is back within a few release times.
TEST(Limiter, TheGainRampsDownAndRecovers) {
    Limiter limiter(kRate);
    const size_t burstEnd = kRate / 10;
    auto s = stereo(kRate, [&](size_t i) { return sine(i, 300, i < burstEnd ? 3.0f : 0.4f); },
                    [&](size_t i) { return sine(i, 300, i < burstEnd ? 3.0f : 0.4f); });
    // The number of frames the attack is spread over: the look-ahead plus the current frame.
    const float window = static_cast<float>(limiter.delayFrames() + 1);
    float lowest = 1.0f, last = 1.0f, steepest = 0.0f, recoveredAt = -1.0f;
    for (size_t i = 0; i < s.size() / 2; ++i) {
        // One frame at a time, so that the gain can be read after each.
        limiter.process(&s[2 * i], 1);
        // Keeps the largest fall from one frame to the next; a rising gain gives a negative
        // difference and is passed over.
        steepest = std::max(steepest, last - limiter.gain());
        last = limiter.gain();
        lowest = std::min(lowest, last);
        if (i > burstEnd && recoveredAt < 0.0f && last > 0.99f) recoveredAt = static_cast<float>(i - burstEnd) / kRate;
    }
    // A peak of 3 needs a gain of ceiling / 3 to fit under the ceiling.
    EXPECT_NEAR(lowest, limiter.settings().ceiling / 3.0f, 0.02f);
    EXPECT_LE(steepest, (1.0f - lowest) / window * 1.01f) << "no drop faster than the attack ramp";
    // Also fails if the gain never got back above 0.99, since recoveredAt is then still -1.
    EXPECT_GT(recoveredAt, limiter.settings().release);
    EXPECT_LT(recoveredAt, 6.0f * limiter.settings().release);
}

TEST(Limiter, NonFiniteSamplesComeOutSilent) {
    // Without look-ahead there is no delay, so the results stand in the same places as the inputs.
    Limiter limiter(kRate, {.lookAhead = 0.0f});
    // Three stereo frames. The 0.25 beside the NaN and the frame after the infinities must come
    // out unchanged, so a bad sample neither silences its neighbour nor pulls the gain down.
    std::vector<float> s = {NAN, 0.25f, INFINITY, -INFINITY, 0.5f, 0.5f};
    limiter.process(s.data(), 3);
    EXPECT_EQ(s, (std::vector<float>{0.0f, 0.25f, 0.0f, 0.0f, 0.5f, 0.5f}));
}

} // namespace
} // namespace skid
