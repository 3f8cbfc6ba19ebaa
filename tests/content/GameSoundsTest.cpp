// The game's sound set as the app makes it from the shipped surface table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <span>
#include <string>
#include <vector>

#include "content/GameSounds.h"
#include "content/SurfaceTable.h"
#include "platform/audio/SoundBank.h"
#include "tests/platform/audio/SignalChecks.h"
#include "tests/support/TestAssets.h"

namespace skid {
namespace {

const SurfaceTable& surfaces() {
    static const SurfaceTable t = SurfaceTable::loadFile(test::assetPath("data/surfaces.json")).value();
    return t;
}

SoundBank gameSounds(int rate = 44100) {
    SoundBank b(rate);
    GameSounds::addTo(b, surfaces());
    return b;
}

// Synthesis is deterministic and reading every clip takes tens of milliseconds, so one bank
// serves every test that only listens.
const SoundBank& bank() {
    static const SoundBank b = gameSounds();
    return b;
}

TEST(GameSounds, EveryClipIsAudibleFiniteMonoAndWithinFullScale) {
    std::vector<std::string> expected = {"engine_idle", "engine_low", "engine_high", "nitro", "wind", "gear_click", "crash",
                                         "siren_wail", "siren_yelp"};
    for (const SurfaceType& s : surfaces().surfaces) {
        expected.push_back("skid_" + s.name);
        expected.push_back("roll_" + s.name);
    }
    for (const char* rest : {"checkpoint", "countdown_beep", "countdown_go", "finish_sting", "ui_click", "menu_music"})
        expected.push_back(rest);
    EXPECT_EQ(bank().names(), expected);
    for (const std::string& name : bank().names()) {
        SCOPED_TRACE(name);
        ClipPtr clip = bank().clip(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_GT(clip->length(), 0.02f);
        EXPECT_LT(clip->length(), 10.0f);
        const float peak = test::peak(clip->samples());  // not a number if a sample is not finite
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(test::rms(clip->samples()), 0.02);
        EXPECT_EQ(clip->problem(), "");
    }
}

TEST(GameSounds, OneShotsStartAndEndInSilenceAndLoopsJoinSmoothly) {
    for (const std::string& name : bank().names()) {
        SCOPED_TRACE(name);
        auto s = bank().clip(name)->samples();
        if (!bank().isLoop(name)) {
            EXPECT_LT(std::abs(s.front()), 0.02f);
            EXPECT_LT(std::abs(s.back()), 0.02f);
            continue;
        }
        const test::LoopJoin j = test::measureJoin(s, 44100);
        EXPECT_TRUE(test::joinsSmoothly(j)) << "wrap step " << j.wrapStep << ", largest step " << j.largestStep
                                            << ", edge loudness ratio " << j.edgeLoudnessRatio;
    }
    for (const char* oneShot : {"gear_click", "ui_click", "crash", "checkpoint", "countdown_beep", "countdown_go", "finish_sting"})
        EXPECT_FALSE(bank().isLoop(oneShot));
}

TEST(GameSounds, SameDesignsGiveTheSameSamplesAndNothingIsMadeUntilHeard) {
    const SoundBank again = gameSounds();
    for (const std::string& name : again.names()) {
        EXPECT_FALSE(again.clip(name)->samplesReady()) << name << ": a headless run renders nothing";
        auto a = bank().clip(name)->samples();
        auto b = again.clip(name)->samples();
        ASSERT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << name;
    }
}

// Every surface has sounds of its own: no two skid loops, and no two rolling loops, alike.
TEST(GameSounds, EverySurfaceSoundsItsOwn) {
    for (const char* prefix : {"skid_", "roll_"}) {
        for (size_t i = 0; i < surfaces().surfaces.size(); ++i) {
            for (size_t k = i + 1; k < surfaces().surfaces.size(); ++k) {
                const std::string a = prefix + surfaces().surfaces[i].name, b = prefix + surfaces().surfaces[k].name;
                auto sa = bank().clip(a)->samples();
                auto sb = bank().clip(b)->samples();
                EXPECT_FALSE(std::equal(sa.begin(), sa.end(), sb.begin(), sb.end())) << a << " sounds like " << b;
            }
        }
    }
}

// How far the loudest spectral line of `s` stands above the spectrum round it (within
// 150 Hz): a tone, even one that wavers, is a few lines tens of times above their
// neighbourhood; noise, however narrow its band, is a smooth hump whose loudest bin is a few
// times its average.
double loudestLine(std::span<const float> s, int rate) {
    size_t n = 1;
    while (n < s.size()) n <<= 1;
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < s.size(); ++i) a[i] = s[i];
    test::fft(a, false);
    std::vector<double> power(n / 2);
    for (size_t k = 0; k < power.size(); ++k) power[k] = std::norm(a[k]);
    const size_t top = static_cast<size_t>(std::max_element(power.begin(), power.end()) - power.begin());
    const auto reach = static_cast<size_t>(150.0 * static_cast<double>(n) / rate);
    const size_t lo = top > reach ? top - reach : 0, hi = std::min(power.size(), top + reach + 1);
    double sum = 0.0;
    for (size_t k = lo; k < hi; ++k) sum += power[k];
    return power[top] / (sum / static_cast<double>(hi - lo));
}

// A tyre sliding on any surface is a noise of that surface's colour, not a whistle.
TEST(GameSounds, SkidsAreNoisesNotWhistles) {
    for (const SurfaceType& surface : surfaces().surfaces) {
        const ClipPtr skid = bank().clip("skid_" + surface.name);
        EXPECT_LT(loudestLine(skid->samples(), skid->sampleRate()), 15.0) << surface.name;
    }
    // What the check tells apart: a squealing tone.
    const ClipPtr whistle = bank().synth().squealLoop("whistle", SquealDesign{});
    EXPECT_GT(loudestLine(whistle->samples(), whistle->sampleRate()), 30.0);
}

} // namespace
} // namespace skid
