// The bike's own sounds: the engine loops fire at the rate the engine blend expects.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/SoundBank.h"
#include "tests/platform/audio/SignalChecks.h"
#include "vehicle/BikeSoundDesigns.h"

namespace skid {
namespace {

const SoundBank& bank() {
    static const SoundBank b = [] {
        SoundBank made;
        BikeSoundDesigns::addTo(made);
        return made;
    }();
    return b;
}

TEST(BikeSoundDesigns, EngineLoopsFireAtTheirDesignFrequency) {
    struct Case {
        const char* name;
        double hz;
    };
    const std::vector<Case> cases = {
        {"engine_idle", BikeSoundDesigns::kIdleFiringHz},
        {"engine_low", BikeSoundDesigns::kEngineFiringHz},
        {"engine_high", BikeSoundDesigns::kEngineFiringHz},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipPtr clip = bank().clip(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(bank().isLoop(c.name));
        const double measured = test::fundamentalHz(clip->samples(), clip->sampleRate(), 20.0, 200.0);
        EXPECT_NEAR(measured, c.hz, 0.03 * c.hz);
        // A whole number of firings per loop, so the engine does not stutter at the join.
        const double firings = clip->length() * c.hz;
        EXPECT_NEAR(firings, std::round(firings), 1e-3);
    }
}

TEST(BikeSoundDesigns, PullingEngineIsBrighterThanCoasting) {
    // The two loops crossfade at the same pitch; only their timbre should differ.
    auto crossings = [](const AudioClip& c) {
        int n = 0;
        auto s = c.samples();
        for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
        return n;
    };
    EXPECT_GT(crossings(*bank().clip("engine_high")), 1.3 * crossings(*bank().clip("engine_low")));
}

} // namespace
} // namespace skid
