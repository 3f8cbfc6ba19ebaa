// A ride with the real OpenAL Soft mixer writing what the bike plays into a wave file: the
// engine's firing frequency in the recording follows the rpm, rising through a gear and
// dropping at each up-shift. Its own executable: OpenAL Soft reads its configuration once per
// process.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio/AudioClipFile.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundBank.h"
#include "tests/platform/audio/SignalChecks.h"
#include "tests/support/BikeFixture.h"
#include "tests/support/MixerClock.h"
#include "vehicle/BikeEffectsKit.h"
#include "vehicle/BikeSoundDesigns.h"

namespace skid {
namespace {

namespace fs = std::filesystem;

struct Sample {
    double t;  // seconds since the device opened
    int gear;
    float pitch, idleVolume;
};

TEST(BikeSoundRecording, EnginePitchFollowsTheRpm) {
    // Kept in the build folder for listening and for sox.
    const fs::path dir = fs::path(SKID_EFFECTS_OUT_DIR) / "recording";
    fs::create_directories(dir);
    const fs::path wav = dir / "ride.wav", conf = dir / "alsoft.conf";
    std::ofstream(conf) << "drivers=wave\n[wave]\nfile=" << wav.string() << "\n";
    ::setenv("ALSOFT_CONF", conf.c_str(), 1);

    SoundBank bank;
    BikeSoundDesigns::addTo(bank);
    auto f = std::make_unique<test::BikeFixture>(Vec3(0.0f, 0.0f, -4800.0f), 0.0f, test::sportBike(), 0.1f);
    f->engine.log().setEcho(false);
    // Sources join the system when they are enabled, so the system comes first.
    AudioSystem& audio = f->engine.addSystem<AudioSystem>(f->engine.log());
    BikeEffectsKit::equip(f->parts, bank, BikeEffectsKit::Options{false, 1});
    ASSERT_TRUE(audio.hasDevice());
    ASSERT_TRUE(audio.mixedSeconds().has_value()) << "the wave writer has no device clock";

    // From a standstill: full throttle 3 s, off 1.5 s (revs fall), then part throttle. One
    // fixed step per frame, paced by the mixer's clock so that the writer's time is the ride's.
    std::vector<Sample> samples;
    constexpr int kFrames = 400;  // 8 s
    for (int i = 0; i < kFrames; ++i) {
        f->throttle(i < 150 ? 1.0f : i < 225 ? 0.0f : 0.4f);
        test::waitForMixer(audio, 0.02 * (i + 1));
        f->step();
        const BikeControl& b = f->bike();
        samples.push_back({test::mixerSeconds(audio), b.currentGear, b.Pitch, b.bikeSounds.IdleEngine->volume()});
    }
    f.reset();  // closing the device finishes the file
    ClipResult r = loadWav(wav);
    ASSERT_TRUE(r.ok()) << r.error().message();
    const std::span<const float> all = r.value()->samples();
    const int rate = r.value()->sampleRate(), channels = r.value()->channels();
    // The firing pulses show in the loudness envelope: rectified, band-limited to 30-250 Hz
    // so that neither the exhaust tone and noise above nor the slow swell below pull the period.
    std::vector<float> envelope(all.size() / static_cast<size_t>(channels));
    const auto pole = [rate](float hz) { return 1.0f - std::exp(-2.0f * 3.14159265f * hz / static_cast<float>(rate)); };
    const float kLow = pole(250.0f), kSlow = pole(30.0f);
    float smooth = 0.0f, slow = 0.0f;
    for (size_t i = 0; i < envelope.size(); ++i) {
        smooth += kLow * (std::abs(all[i * static_cast<size_t>(channels)]) - smooth);
        slow += kSlow * (smooth - slow);
        envelope[i] = smooth - slow;
    }

    // What a step sets at time t is heard from about t + 0.05 (the mixer's update).
    constexpr double kLatency = 0.05, kWindow = 0.15;
    // Firing rate in a window, searched within half an octave of `around` either way so that
    // the uneven firing is not read an octave down.
    const auto measure = [&](double t, double around) {
        const auto first = static_cast<size_t>((t + kLatency) * rate);
        const double minHz = around / 1.45, maxHz = around * 1.45;
        const auto count = static_cast<size_t>((kWindow + 1.0 / minHz) * rate) + 2;
        if (first + count >= envelope.size()) return 0.0;
        std::vector<float> w(envelope.begin() + static_cast<std::ptrdiff_t>(first),
                             envelope.begin() + static_cast<std::ptrdiff_t>(first + count));
        double mean = 0.0;
        for (float v : w) mean += v;
        mean /= static_cast<double>(w.size());
        for (float& v : w) v -= static_cast<float>(mean);
        return test::fundamentalHz(w, rate, minHz, maxHz, static_cast<size_t>(kWindow * rate));
    };

    // The pitch heard in the window measured at sample i: the mean of the steps it covers.
    // A window is steady when the pitch moves less than 4 % inside it: one firing rate.
    const auto covered = [&](size_t i, auto&& fn) {
        for (size_t k = i; k < samples.size() && samples[k].t <= samples[i].t + kWindow; ++k) fn(samples[k]);
    };
    const auto heardPitch = [&](size_t i) {
        double sum = 0.0;
        int n = 0;
        covered(i, [&](const Sample& s) { sum += s.pitch, ++n; });
        return sum / std::max(n, 1);
    };
    const auto steady = [&](size_t i) {
        float lo = 1e9f, hi = 0.0f;
        bool quietIdle = true;
        covered(i, [&](const Sample& s) {
            lo = std::min(lo, s.pitch), hi = std::max(hi, s.pitch);
            quietIdle = quietIdle && s.gear != 0 && s.idleVolume <= 0.2f;
        });
        return quietIdle && hi - lo < 0.04f * lo;
    };

    // Where the pulling loops dominate (idle almost silent) and the rpm holds, the firing rate
    // is 42 Hz x pitch, and so it rises and falls with the rpm over the ride's whole range.
    std::vector<double> expectedHz, measuredHz;
    int close = 0;
    std::printf("sound:    t   gear  pitch  expected Hz  measured Hz\n");
    for (size_t i = 0; i < samples.size(); i += 5) {
        if (!steady(i)) continue;
        const double expected = BikeSoundDesigns::kEngineFiringHz * heardPitch(i), got = measure(samples[i].t, expected);
        if (got == 0.0) continue;  // past the end of the file
        std::printf("sound: %5.2f  %d    %4.2f   %6.1f       %6.1f\n", samples[i].t, samples[i].gear, samples[i].pitch,
                    expected, got);
        expectedHz.push_back(expected);
        measuredHz.push_back(got);
        if (std::abs(got - expected) < 0.05 * expected) ++close;
    }
    const size_t n = expectedHz.size();
    ASSERT_GE(n, 20u);
    EXPECT_GE(close, static_cast<int>(n * 8 / 10)) << close << " of " << n << " windows within 5 %";
    const auto [lo, hi] = std::minmax_element(expectedHz.begin(), expectedHz.end());
    EXPECT_GT(*hi / *lo, 1.2) << "the ride hardly changed the rpm";
    // Highest against lowest rpm of the ride: heard in the same ratio.
    const size_t top = static_cast<size_t>(hi - expectedHz.begin()), bottom = static_cast<size_t>(lo - expectedHz.begin());
    const double heardRatio = measuredHz[top] / measuredHz[bottom];
    std::printf("sound: %zu windows, %d within 5 %%; pitch range x%.3f, heard x%.3f\n", n, close, *hi / *lo, heardRatio);
    EXPECT_NEAR(heardRatio, *hi / *lo, 0.05);
}

} // namespace
} // namespace skid
