#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/SoundBank.h"
#include "tests/platform/audio/SignalChecks.h"

namespace skid {
namespace {

// One clip of every kind the synthesiser makes, at their default designs.
SoundBank everyKind(int rate = 44100) {
    SoundBank b(rate);
    const SoundSynth& s = b.synth();
    NoiseLoopDesign hiss;
    hiss.bands = {{NoiseBand::Kind::BandPass, 1500.0f, 0.7f, 1.0f}};
    b.add(s.engineLoop("engine", EngineLoopDesign{}), true);
    b.add(s.noiseLoop("hiss", hiss), true);
    b.add(s.squealLoop("squeal", SquealDesign{}), true);
    b.add(s.sirenLoop("siren", SirenDesign{}), true);
    b.add(s.music("music", MusicDesign{}), true);
    b.add(s.click("click", ClickDesign{}), false);
    b.add(s.crash("crash", CrashDesign{}), false);
    b.add(s.chime("chime", ChimeDesign{}), false);
    return b;
}

// Synthesis is deterministic and reading every clip takes tens of milliseconds, so one bank
// serves every test that only listens.
const SoundBank& bank() {
    static const SoundBank b = everyKind();
    return b;
}

TEST(SoundBank, HandsOutClipsByNameInTheOrderTheyWereAdded) {
    SoundBank b(8000);
    EXPECT_TRUE(b.names().empty());
    b.add(b.synth().click("tick", ClickDesign{}), false);
    b.add(b.synth().noiseLoop("hiss", NoiseLoopDesign{}), true);
    b.add(nullptr, true);
    EXPECT_EQ(b.names(), (std::vector<std::string>{"tick", "hiss"}));
    EXPECT_FALSE(b.isLoop("tick"));
    EXPECT_TRUE(b.isLoop("hiss"));
    EXPECT_EQ(b.clip("no_such_sound"), nullptr);
    EXPECT_FALSE(b.isLoop("no_such_sound"));
    // A clip of a name already there takes the old one's place.
    ClipPtr longer = b.synth().click("tick", ClickDesign{.seconds = 0.5f});
    b.add(longer, true);
    EXPECT_EQ(b.names().size(), 2u);
    EXPECT_EQ(b.clip("tick"), longer);
    EXPECT_TRUE(b.isLoop("tick"));
}

TEST(SoundBank, EveryKindOfClipIsAudibleFiniteMonoAndWithinFullScale) {
    for (const std::string& name : bank().names()) {
        SCOPED_TRACE(name);
        ClipPtr clip = bank().clip(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->sampleRate(), 44100);
        const float peak = test::peak(clip->samples());  // not a number if a sample is not finite
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 1.0f);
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

TEST(SoundBank, ClipsKnowTheirLengthBeforeAnySampleIsMade) {
    const SoundBank fresh = everyKind();
    for (const std::string& name : fresh.names()) {
        SCOPED_TRACE(name);
        ClipPtr clip = fresh.clip(name);
        EXPECT_FALSE(clip->samplesReady());  // what a headless run relies on
        const size_t frames = clip->frameCount();
        EXPECT_EQ(clip->length(), static_cast<float>(frames) / 44100.0f);
        EXPECT_EQ(clip->samples().size(), frames);
        EXPECT_TRUE(clip->samplesReady());
        EXPECT_EQ(clip->problem(), "");
    }
    // A game with a sound device renders everything up front.
    const SoundBank windowed = everyKind();
    windowed.renderAll();
    for (const std::string& name : windowed.names()) EXPECT_TRUE(windowed.clip(name)->samplesReady()) << name;
}

TEST(SoundBank, SamplesDoNotDependOnWhenOrInWhatOrderTheyAreRead) {
    // Eagerly: every clip rendered in the bank's order as soon as the bank is made.
    std::vector<std::vector<float>> atOnce;
    {
        const SoundBank b = everyKind(22050);
        for (const std::string& name : b.names()) {
            auto s = b.clip(name)->samples();
            atOnce.emplace_back(s.begin(), s.end());
        }
    }
    // As a game hears them: in another order, after the bank that made them is gone.
    std::vector<ClipPtr> late;
    {
        const SoundBank b = everyKind(22050);
        for (const std::string& name : b.names()) late.push_back(b.clip(name));
    }
    ASSERT_EQ(late.size(), atOnce.size());
    for (size_t i = late.size(); i-- > 0;) {
        auto s = late[i]->samples();
        EXPECT_TRUE(std::equal(s.begin(), s.end(), atOnce[i].begin(), atOnce[i].end())) << late[i]->name();
    }
}

TEST(SoundSynth, RendersExactlyTheFramesItPromisedEvenForOddDesigns) {
    const SoundSynth synth(11025);
    EngineLoopDesign oneFiring;
    oneFiring.firings = 0;  // means one
    oneFiring.firingHz = 4000;
    MusicDesign noChords;
    noChords.chords.clear();
    MusicDesign slow;
    slow.bpm = 1;  // played at the slowest tempo
    slow.chords.resize(1);
    NoiseLoopDesign bare;
    bare.bands.clear();
    ChimeDesign late;
    late.noteGap = 2.0f;  // the second note starts after the end
    ClickDesign instant;
    instant.seconds = 0;  // one sample
    struct Case {
        const char* name;
        std::function<ClipPtr()> make;
        size_t frames;
    };
    const std::vector<Case> cases = {
        {"one firing", [&] { return synth.engineLoop("e", oneFiring); }, 3},
        {"music without chords", [&] { return synth.music("m", noChords); }, 21339},
        {"music below the slowest tempo", [&] { return synth.music("m", slow); }, 88200},
        {"noise without bands", [&] { return synth.noiseLoop("n", bare); }, 16538},
        {"chime past its end", [&] { return synth.chime("c", late); }, 13230},
        {"click of no length", [&] { return synth.click("k", instant); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipPtr clip = c.make();
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->frameCount(), c.frames);
        EXPECT_EQ(clip->samples().size(), c.frames);
        EXPECT_EQ(clip->problem(), "");
    }
}

TEST(SoundSynth, DesignWithNoFiniteSoundGivesSilenceOfItsLength) {
    const SoundSynth synth(8000);
    EngineLoopDesign noDecay;
    noDecay.pulseDecay = 0;
    ClickDesign nanTick;
    nanTick.tickHz = NAN;
    NoiseLoopDesign nanGain;
    nanGain.bands = {{NoiseBand::Kind::LowPass, 500, 0.7f, NAN}};
    for (ClipPtr clip : {synth.engineLoop("dead_engine", noDecay), synth.click("dead_click", nanTick),
                         synth.noiseLoop("dead_noise", nanGain)}) {
        SCOPED_TRACE(clip->name());
        const size_t frames = clip->frameCount();
        auto s = clip->samples();
        ASSERT_EQ(s.size(), frames);
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float x) { return x == 0.0f; }));
        EXPECT_EQ(clip->problem(), clip->name() + ": samples: a sample is not finite");
    }
}

} // namespace
} // namespace skid
