/*
 * Drives coroutine sequences and delayed calls on a component through an engine stepped by hand,
 * and counts how often they resume. Blinker's coroutines record each resume in its fields, which
 * the tests read between runs of frames. Each test creates the object, flushes its lifecycle,
 * starts the work and only then steps time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"

using namespace skid;

namespace {

class Blinker : public Component {
public:
    std::vector<double> ticks;  // scaled time of each resume
    int afterNextFrame = 0;

    // Suspends before its first record, so nothing is logged at the start, and it loops until
    // something outside stops it.
    Task blink(float period) {
        while (true) {
            co_await wait(period);
            ticks.push_back(engine().time().time);
        }
    }
    Task twoFrames() {
        co_await nextFrame();
        ++afterNextFrame;
        co_await nextFrame();
        ++afterNextFrame;
    }
};

} // namespace

TEST(Sequences, WaitCountsScaledTimeAndStandsStillAtScaleZero) {
    Engine engine;
    auto& b = engine.createObject("b").addComponent<Blinker>();
    engine.flushLifecycle();
    b.startSequence(b.blink(0.5f));
    engine.run(60, 1.0f / 60.0f);  // one second
    ASSERT_EQ(b.ticks.size(), 2u);
    // A wait can end only on a frame, so the resume may be up to one frame off 0.5 s.
    EXPECT_NEAR(b.ticks[0], 0.5, 1.0 / 60 + 1e-6);

    engine.setTimeScale(0.0f);
    engine.run(600, 1.0f / 60.0f);
    EXPECT_EQ(b.ticks.size(), 2u);

    engine.setTimeScale(0.5f);
    engine.run(60, 1.0f / 60.0f);  // half a second of game time
    EXPECT_EQ(b.ticks.size(), 3u);
}

TEST(Sequences, StopWithTheirBehaviourAndDoNotResumeOnReactivation) {
    struct Case {
        const char* how;
    };
    for (Case c : {Case{"deactivate"}, Case{"disable"}, Case{"destroy"}}) {
        Engine engine;
        GameObject& o = engine.createObject("o");
        auto& b = o.addComponent<Blinker>();
        engine.flushLifecycle();
        const SequenceId id = b.startSequence(b.blink(0.1f));
        // 0.14 s: past the first 0.1 s wait, short of the second.
        engine.run(7, 0.02f);
        ASSERT_EQ(b.ticks.size(), 1u) << c.how;
        EXPECT_TRUE(b.sequenceRunning(id));
        // As a std::string, == compares the text, not the literals' addresses.
        const std::string how = c.how;
        if (how == "destroy") {
            engine.destroy(o);
            engine.run(30, 0.02f);
            continue;  // nothing left to look at; no crash and no resume is the check
        }
        if (how == "deactivate") o.setActive(false);
        else b.setEnabled(false);
        EXPECT_FALSE(b.sequenceRunning(id)) << how;
        engine.run(30, 0.02f);
        if (how == "deactivate") o.setActive(true);
        else b.setEnabled(true);
        // Another 0.6 s, six periods of 0.1 s, so a sequence that had resumed would add ticks.
        engine.run(30, 0.02f);
        EXPECT_EQ(b.ticks.size(), 1u) << how;
    }
}

TEST(Sequences, NextFrameResumesOncePerFrame) {
    Engine engine;
    auto& b = engine.createObject("b").addComponent<Blinker>();
    engine.flushLifecycle();
    b.startSequence(b.twoFrames());
    EXPECT_EQ(b.afterNextFrame, 0);
    engine.frame(0.0f);  // frames of zero length still count as frames
    EXPECT_EQ(b.afterNextFrame, 1);
    engine.frame(0.0f);
    EXPECT_EQ(b.afterNextFrame, 2);
}

TEST(Sequences, DelayedCallsRunOnceWhenDueAndAreCancelledByDeactivation) {
    Engine engine;
    GameObject& o = engine.createObject("o");
    auto& b = o.addComponent<Blinker>();
    engine.flushLifecycle();
    int calls = 0;
    b.invoke([&] { ++calls; }, 0.25f);
    engine.run(12, 0.02f);  // 0.24 s
    EXPECT_EQ(calls, 0);
    // Now 0.28 s, past the 0.25 s delay.
    engine.run(2, 0.02f);
    EXPECT_EQ(calls, 1);
    engine.run(50, 0.02f);
    EXPECT_EQ(calls, 1);

    b.invoke([&] { ++calls; }, 0.1f);
    // Off and on again with no frame between: the call is dropped at deactivation itself, not by a
    // check when it falls due.
    o.setActive(false);
    o.setActive(true);
    engine.run(50, 0.02f);
    EXPECT_EQ(calls, 1);
}
