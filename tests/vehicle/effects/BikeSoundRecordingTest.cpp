// A full-throttle ride from rest to top speed with the real OpenAL Soft mixer writing what
// the bike plays into a wave file: the engine's firing frequency in the recording follows the
// rpm, rising through every gear and dropping at every up-shift. Its own executable: OpenAL
// Soft reads its configuration once per process. The file stays in the build folder for
// listening and for sox (sox full_throttle.wav -n spectrogram -o full_throttle.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/AudioClipFile.h"
#include "platform/audio/AudioListenerAnchor.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundBank.h"
#include "tests/platform/audio/SignalChecks.h"
#include "tests/support/BikeFixture.h"
#include "tests/support/MixerClock.h"
#include "vehicle/BikeEffectsKit.h"
#include "vehicle/BikeSoundDesigns.h"
#include "tests/support/WaveWriter.h"

namespace skid {
namespace {

namespace fs = std::filesystem;

struct Step {
    double t;  // seconds of sound the mixer had made when the step ran
    int gear;
    float pitch, idleVolume, speed;
};

// The firing pulses show in the loudness envelope: rectified, band-limited to 30-250 Hz so
// that neither the exhaust tone and noise above nor the slow swell below pull the period.
std::vector<float> firingEnvelope(std::span<const float> interleaved, int channels, int rate) {
    std::vector<float> envelope(interleaved.size() / static_cast<size_t>(channels));
    const auto pole = [rate](float hz) { return 1.0f - std::exp(-2.0f * 3.14159265f * hz / static_cast<float>(rate)); };
    const float kLow = pole(250.0f), kSlow = pole(30.0f);
    float smooth = 0.0f, slow = 0.0f;
    for (size_t i = 0; i < envelope.size(); ++i) {
        smooth += kLow * (std::abs(interleaved[i * static_cast<size_t>(channels)]) - smooth);
        slow += kSlow * (smooth - slow);
        envelope[i] = smooth - slow;
    }
    return envelope;
}

TEST(BikeSoundRecording, FullThrottleFromRestToTopSpeed) {
    const fs::path wav = test::recordToWaveFile(SKID_EFFECTS_OUT_DIR, "full_throttle.wav");

    SoundBank bank;
    BikeSoundDesigns::addTo(bank);
    auto f = std::make_unique<test::BikeFixture>();
    f->engine.log().setEcho(false);
    // Sources join the system when they are enabled, so the system comes first.
    AudioSystem& audio = f->engine.addSystem<AudioSystem>(f->engine.log());
    BikeEffectsKit::equip(f->parts, bank, BikeEffectsKit::Options{false, 1});
    f->parts.root->addComponent<AudioListenerAnchor>();
    ASSERT_TRUE(audio.hasDevice());
    ASSERT_TRUE(audio.mixedSeconds().has_value()) << "the wave writer has no device clock";

    // One fixed step per frame, paced by the mixer's clock so that the writer's time is the ride's.
    std::vector<Step> steps;
    constexpr int kFrames = 650;  // 13 s: the top speed comes at about 11.5 s
    f->throttle(1.0f);
    for (int i = 0; i < kFrames; ++i) {
        test::waitForMixer(audio, 0.02 * (i + 1));
        f->step();
        const BikeControl& b = f->bike();
        steps.push_back({test::mixerSeconds(audio), b.currentGear, b.Pitch, b.bikeSounds.IdleEngine->volume(), b.speed});
    }
    EXPECT_GT(f->speed(), 0.98f * f->bike().bikeSetting.LimitForwardSpeed);
    f.reset();  // closing the device finishes the file
    ClipResult r = loadWav(wav);
    ASSERT_TRUE(r.ok()) << r.error().message();
    const int rate = r.value()->sampleRate();
    const std::vector<float> envelope = firingEnvelope(r.value()->samples(), r.value()->channels(), rate);

    // What a step sets at mixer time t is in the file from about t + 0.02: the next block the
    // mix thread renders.
    constexpr double kLatency = 0.02, kWindow = 0.12;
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
    // A window is steady where the pulling loop plays one firing rate: the pitch moves less
    // than 3 % inside it, the idle loop is all but silent, and it is clear of the gear change's
    // off-load hold and its clunk and pops.
    const auto steady = [&](size_t i) {
        float lo = 1e9f, hi = 0.0f;
        bool clear = steps[i].idleVolume <= 0.2f;
        for (size_t k = i; k < steps.size() && steps[k].t <= steps[i].t + kWindow; ++k) {
            lo = std::min(lo, steps[k].pitch), hi = std::max(hi, steps[k].pitch);
            clear = clear && steps[k].gear == steps[i].gear;
        }
        for (size_t k = i; k-- > 0 && steps[k].t > steps[i].t - 0.3;) clear = clear && steps[k].gear == steps[i].gear;
        return clear && hi - lo < 0.03f * lo;
    };
    const auto heardPitch = [&](size_t i) {
        double sum = 0.0;
        int n = 0;
        for (size_t k = i; k < steps.size() && steps[k].t <= steps[i].t + kWindow; ++k) sum += steps[k].pitch, ++n;
        return sum / std::max(n, 1);
    };

    // Per gear, the firing rate heard at its lowest (after the up-shift's drop) and at its end.
    struct Gear {
        int gear;
        std::optional<double> lowest, highest, last;
    };
    std::vector<Gear> gears;
    int windows = 0, close = 0;
    std::printf("sound:    t   gear  speed  pitch  expected Hz  measured Hz\n");
    for (size_t i = 0; i < steps.size(); i += 2) {
        if (gears.empty() || gears.back().gear != steps[i].gear) gears.push_back({steps[i].gear, {}, {}, {}});
        if (!steady(i)) continue;
        const double expected = BikeSoundDesigns::kEngineFiringHz * heardPitch(i), got = measure(steps[i].t, expected);
        if (got == 0.0) continue;  // past the end of the file
        ++windows;
        if (std::abs(got - expected) < 0.05 * expected) ++close;
        if (i % 10 == 0)
            std::printf("sound: %5.2f  %d    %5.1f   %4.2f    %6.1f       %6.1f\n", steps[i].t, steps[i].gear, steps[i].speed,
                        steps[i].pitch, expected, got);
        Gear& g = gears.back();
        g.lowest = std::min(g.lowest.value_or(got), got);
        g.highest = std::max(g.highest.value_or(got), got);
        g.last = got;
    }
    std::printf("sound: %d steady windows, %d within 5 %% of 42 Hz x pitch\n", windows, close);
    ASSERT_GE(windows, 60);
    EXPECT_GE(close, windows * 85 / 100) << close << " of " << windows << " windows within 5 % of 42 Hz x pitch";
    // First gear climbs from idle in half a second, too fast for any window to hold one firing
    // rate: its note is heard from second gear on (the ride test checks the rpm's drop out of
    // first).
    ASSERT_EQ(gears.size(), 5u) << "gears 1 to 5";
    for (size_t k = 1; k < gears.size(); ++k) {
        const Gear& g = gears[k];
        ASSERT_TRUE(g.lowest && g.last) << "gear " << g.gear << " was never heard steady";
        std::printf("sound: gear %d: %.1f Hz after the up-shift, rising to %.1f Hz (%.1f at its end)\n", g.gear, *g.lowest,
                    *g.highest, *g.last);
        RecordProperty("gear" + std::to_string(g.gear) + "Hz", std::to_string(*g.lowest) + " to " + std::to_string(*g.last));
        EXPECT_GT(*g.last, 1.05 * *g.lowest) << "no rise within gear " << g.gear;
        if (k >= 2) {
            EXPECT_LT(*g.lowest, 0.95 * *gears[k - 1].last) << "no drop at the up-shift into gear " << g.gear;
        }
    }
}

} // namespace
} // namespace skid
