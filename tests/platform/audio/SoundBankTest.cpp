#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/audio/SoundBank.h"
#include "tests/platform/audio/SignalChecks.h"

namespace skid {
namespace {

// Synthesis is deterministic and takes a few milliseconds, so one bank serves every test.
const SoundBank& bank() {
    static const SoundBank b;
    return b;
}

TEST(SoundBank, EveryClipIsAudibleFiniteMonoAndWithinFullScale) {
    const std::vector<std::string> expected = {
        "engine_idle", "engine_low", "engine_high", "nitro", "gear_click", "ui_click", "crash", "checkpoint",
        "menu_music", "siren_wail", "siren_yelp", "skid_street", "roll_street", "skid_dirt", "roll_dirt", "skid_grass",
        "roll_grass", "skid_sand", "roll_sand"};
    EXPECT_EQ(bank().names(), expected);
    for (const std::string& name : bank().names()) {
        SCOPED_TRACE(name);
        ClipPtr clip = bank().clip(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->sampleRate(), 44100);
        EXPECT_GT(clip->length(), 0.02f);
        EXPECT_LT(clip->length(), 10.0f);
        float peak = 0;
        for (float s : clip->samples()) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(test::rms(clip->samples()), 0.02);
    }
    EXPECT_EQ(bank().clip("no_such_sound"), nullptr);
}

TEST(SoundBank, OneShotsStartAndEndInSilence) {
    for (const char* name : {"gear_click", "ui_click", "crash", "checkpoint"}) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(bank().isLoop(name));
        auto s = bank().clip(name)->samples();
        EXPECT_LT(std::abs(s.front()), 0.02f);
        EXPECT_LT(std::abs(s.back()), 0.02f);
    }
}

TEST(SoundBank, EveryLoopJoinsSmoothly) {
    for (const std::string& name : bank().names()) {
        if (!bank().isLoop(name)) continue;
        SCOPED_TRACE(name);
        auto s = bank().clip(name)->samples();
        const test::LoopJoin j = test::measureJoin(s, 44100);
        EXPECT_TRUE(test::joinsSmoothly(j)) << "wrap step " << j.wrapStep << ", largest step " << j.largestStep
                                            << ", edge loudness ratio " << j.edgeLoudnessRatio;
    }
}

TEST(SoundBank, JoinCheckCatchesBrokenLoops) {
    // A sine cut mid-cycle, and a loop faded in at its start: what a careless loop looks like.
    std::vector<float> cut(44100), fadedIn(44100);
    for (size_t i = 0; i < cut.size(); ++i) {
        const double t = static_cast<double>(i) / 44100.0;
        cut[i] = static_cast<float>(0.8 * std::sin(2 * std::numbers::pi * 440.25 * t));
        fadedIn[i] = static_cast<float>(std::min(1.0, t / 0.04) * 0.8 * std::sin(2 * std::numbers::pi * 440.0 * t));
    }
    EXPECT_FALSE(test::joinsSmoothly(test::measureJoin(cut, 44100)));
    EXPECT_FALSE(test::joinsSmoothly(test::measureJoin(fadedIn, 44100)));
}

TEST(SoundBank, EngineLoopsFireAtTheirDesignFrequency) {
    struct Case {
        const char* name;
        double hz;
    };
    const std::vector<Case> cases = {
        {"engine_idle", SoundBank::kIdleFiringHz},
        {"engine_low", SoundBank::kEngineFiringHz},
        {"engine_high", SoundBank::kEngineFiringHz},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipPtr clip = bank().clip(c.name);
        const double measured = test::fundamentalHz(clip->samples(), clip->sampleRate(), 20.0, 200.0);
        EXPECT_NEAR(measured, c.hz, 0.03 * c.hz);
        // A whole number of firings per loop, so the engine does not stutter at the join.
        const double firings = clip->length() * c.hz;
        EXPECT_NEAR(firings, std::round(firings), 1e-3);
    }
}

TEST(SoundBank, PullingEngineIsBrighterThanCoasting) {
    // The two loops crossfade at the same pitch; only their timbre should differ.
    auto crossings = [](const AudioClip& c) {
        int n = 0;
        auto s = c.samples();
        for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
        return n;
    };
    EXPECT_GT(crossings(*bank().clip("engine_high")), 1.3 * crossings(*bank().clip("engine_low")));
}

TEST(SoundBank, SameDesignGivesTheSameSamples) {
    const SoundBank again;
    for (const std::string& name : bank().names()) {
        auto a = bank().clip(name)->samples();
        auto b = again.clip(name)->samples();
        ASSERT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << name;
    }
}

} // namespace
} // namespace skid
