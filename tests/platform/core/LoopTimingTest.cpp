/*
 * Checks that the engine turns uneven, scaled frame lengths into the right number of 0.02 s fixed
 * steps, and how its clocks behave when time is stopped, a frame is far too long or a scene loads.
 * A StepCounter component counts the steps it receives, and the tests compare that and the
 * engine's own count with totals worked out separately.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/core/Engine.h"

using namespace skid;

namespace {

class StepCounter : public Component {
public:
    long steps = 0;
    float lastFixedDt = 0;
    float lastFrameDt = 0;

protected:
    void fixedUpdate() override {
        ++steps;
        // The same deltaTime() call gives the fixed step here and the scaled frame length in
        // update(), so both are recorded.
        lastFixedDt = engine().time().deltaTime();
    }
    void update() override { lastFrameDt = engine().time().deltaTime(); }
};

} // namespace

TEST(LoopTiming, FixedStepsMatchScaledTimeWithoutDriftOverUnevenFrames) {
    struct Case {
        float scale;
    };
    for (Case c : {Case{1.0f}, Case{0.5f}, Case{0.1f}, Case{2.0f}}) {
        Engine engine;
        engine.setTimeScale(c.scale);
        auto& counter = engine.createObject("counter").addComponent<StepCounter>();
        engine.flushLifecycle();
        // Seeding inside the loop gives every scale the same sequence of frame lengths.
        std::mt19937 rng(42);
        std::uniform_real_distribution<float> frameLength(0.001f, 0.05f);
        double scaled = 0.0;
        for (int i = 0; i < 100000; ++i) {
            const float dt = frameLength(rng);
            // Summed in double: at scale 1 the total reaches about 2550 s, or 127,500 steps, where
            // a float sum would drift.
            scaled += static_cast<double>(dt * c.scale);
            engine.frame(dt);
        }
        // The small addition keeps a quotient that rounding left just under a whole number from
        // losing a step.
        const long expected = static_cast<long>(std::floor(scaled / 0.02 + 1e-9));
        // The counter starts on the first frame, so it may miss that frame's steps only.
        EXPECT_EQ(engine.time().fixedStepCount, expected) << "scale " << c.scale;
        EXPECT_NEAR(counter.steps, expected, 3) << "scale " << c.scale;
        EXPECT_FLOAT_EQ(counter.lastFixedDt, 0.02f);
    }
}

TEST(LoopTiming, ScaleZeroRunsNoFixedStepAndNoScaledTime) {
    Engine engine;
    auto& counter = engine.createObject("counter").addComponent<StepCounter>();
    engine.setTimeScale(0.0f);
    engine.run(1000, 1.0f / 60.0f);
    EXPECT_EQ(counter.steps, 0);
    EXPECT_EQ(engine.time().fixedStepCount, 0);
    EXPECT_DOUBLE_EQ(engine.time().time, 0.0);
    EXPECT_NEAR(engine.time().realTime, 1000.0 / 60.0, 1e-3);
    EXPECT_FLOAT_EQ(counter.lastFrameDt, 0.0f);
}

TEST(LoopTiming, LongFrameIsClampedAndNonFiniteFrameIgnored) {
    Engine engine;
    engine.frame(5.0f);
    EXPECT_NEAR(engine.time().time, 1.0 / 3.0, 1e-6);
    EXPECT_EQ(engine.time().fixedStepCount, 16);  // floor((1/3) / 0.02)
    engine.frame(std::nanf(""));
    engine.frame(-1.0f);
    EXPECT_NEAR(engine.time().time, 1.0 / 3.0, 1e-6);
}

TEST(LoopTiming, TimeSinceLevelLoadRestartsWithEachScene) {
    Engine engine;
    engine.scenes().add("A", [](SceneBuild&) {});
    // Three seconds pass before the load, so a clock that did not restart would read 4 instead of
    // 1.
    engine.run(30, 0.1f);
    engine.loadScene("A");
    engine.run(10, 0.1f);
    EXPECT_NEAR(engine.time().timeSinceLevelLoad(), 1.0, 1e-5);
}
