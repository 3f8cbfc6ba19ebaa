// Plays through the real OpenAL Soft mixer into its wave file writer and measures the file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio/AudioClipFile.h"
#include "platform/audio/AudioListenerAnchor.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Engine.h"
#include "tests/platform/audio/SignalChecks.h"

namespace skid {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One stretch of the recording, in seconds of the mixer's own clock since the device opened.
// The mixer, not the wall clock, says where a sound lands in the file: on a busy machine the
// mixer thread runs late and then catches up, so wall-clock spans drift off their sounds.
struct Span {
    double from = 0, to = 0;
};

class WaveWriterDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() /
               ("skid-audio-device-" + std::to_string(Clock::now().time_since_epoch().count()));
        fs::create_directories(dir_);
        const fs::path conf = dir_ / "alsoft.conf";
        std::ofstream(conf) << "drivers=wave\n[wave]\nfile=" << wav().string() << "\n";
        // OpenAL Soft reads this once, when the process first opens a device; every test
        // here then writes the same file afresh.
        ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }
    static fs::path wav() { return dir_ / "mix.wav"; }

    void SetUp() override {
        engine().log().setEcho(false);
        engine().log().startCapture();
        audio = &engine().addSystem<AudioSystem>(engine().log());
        headroom = audio->headroom();
        ASSERT_TRUE(audio->hasDevice()) << (engine().log().lines().empty() ? "" : engine().log().lines().back().text);
        ASSERT_TRUE(audio->mixedSeconds().has_value()) << "the wave writer has no device clock";
    }

    // Keeps the engine's frames going until the mixer has rendered `seconds` more sound.
    Span record(double seconds) {
        Span s;
        s.from = *audio->mixedSeconds();
        const auto giveUp = Clock::now() + std::chrono::seconds(20);
        while (*audio->mixedSeconds() < s.from + seconds && Clock::now() < giveUp) {
            engine().frame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        s.to = *audio->mixedSeconds();
        return s;
    }

    // Closes the device, which finishes the file, and reads it back.
    void finish() {
        audio = nullptr;
        engine_.reset();
        ClipResult r = loadWav(wav());
        ASSERT_TRUE(r.ok()) << r.error().message();
        ASSERT_EQ(r.value()->channels(), 2);
        mix = r.value();
    }

    // Samples of one channel (-1: both) in a span, leaving 0.12 s after its start for the
    // mixer's look-ahead (a change reaches the sound one mixing period later) and 0.05 s
    // before its end.
    std::vector<float> channel(const Span& s, int which) const {
        const double rate = mix->sampleRate();
        auto frameAt = [&](double t, double margin) {
            return std::min(mix->frameCount(), static_cast<size_t>(std::max(0.0, t + margin) * rate));
        };
        const size_t first = frameAt(s.from, 0.12), last = frameAt(s.to, -0.05);
        EXPECT_GT(last, first + 1000) << "the recording is shorter than the test played";
        std::vector<float> picked;
        for (size_t f = first; f < last; ++f)
            for (int c = 0; c < 2; ++c)
                if (which < 0 || which == c) picked.push_back(mix->samples()[f * 2 + static_cast<size_t>(c)]);
        return picked;
    }
    double rms(const Span& s, int which = -1) const { return test::rms(channel(s, which)); }

    static inline fs::path dir_;
    // Sounds of the kinds a game plays: an engine loop, a noise bed, a siren.
    const SoundSynth synth;
    const EngineLoopDesign engineDesign;
    const ClipPtr engineLoop = synth.engineLoop("engine", engineDesign);
    const ClipPtr hiss = synth.noiseLoop("hiss", NoiseLoopDesign{.bands = {{NoiseBand::Kind::BandPass, 2800, 0.8f, 1.0f}}});
    const ClipPtr siren = synth.sirenLoop("siren", SirenDesign{});
    Engine& engine() { return *engine_; }
    std::unique_ptr<Engine> engine_ = std::make_unique<Engine>();
    AudioSystem* audio = nullptr;
    float headroom = 1.0f;
    ClipPtr mix;
};

AudioSource& loopingSource(Engine& engine, ClipPtr clip) {
    auto& s = engine.createObject("speaker").addComponent<AudioSource>(std::move(clip));
    s.setLoop(true);
    engine.flushLifecycle();
    s.play();
    return s;
}

TEST_F(WaveWriterDevice, VolumeAndMuteReachTheMix) {
    AudioSource& sound = loopingSource(engine(), engineLoop);
    sound.setSpatial(false);
    const Span full = record(0.4);
    sound.setVolume(0.5f);
    const Span half = record(0.4);
    sound.setMute(true);
    const Span muted = record(0.3);
    ASSERT_NO_FATAL_FAILURE(finish());

    const double clip = test::rms(engineLoop->samples()) * headroom;
    RecordProperty("fullRms", std::to_string(rms(full)));
    // A centred mono source reaches each of the two channels a few dB down, after the mix's
    // headroom.
    EXPECT_GT(rms(full) / clip, 0.4);
    EXPECT_LT(rms(full) / clip, 1.05);
    EXPECT_NEAR(rms(full) / rms(half), 2.0, 0.2);
    EXPECT_LT(rms(muted), 1e-4);
}

// The race fades the listener out at the finish; the result's sting stands above that, but
// not above the player's master volume.
TEST_F(WaveWriterDevice, ListenerVolumeTurnsDownEverySourceButOneThatStandsAboveIt) {
    AudioSource& engineSound = loopingSource(engine(), engineLoop);
    engineSound.setSpatial(false);
    const Span full = record(0.4);
    audio->listener().setVolume(0.0f);
    const Span faded = record(0.3);
    engineSound.setIgnoresListenerVolume(true);
    const Span above = record(0.4);
    audio->listener().setMasterVolume(0.0f);  // the player's own setting holds for it too
    const Span masterOff = record(0.3);
    ASSERT_NO_FATAL_FAILURE(finish());
    EXPECT_GT(rms(full), 0.01);
    EXPECT_LT(rms(faded), 1e-4);
    EXPECT_NEAR(rms(above) / rms(full), 1.0, 0.15);
    EXPECT_LT(rms(masterOff), 1e-4);
}

TEST_F(WaveWriterDevice, PitchScalesTheEnginesFiringRate) {
    AudioSource& sound = loopingSource(engine(), engineLoop);
    sound.setSpatial(false);
    const std::vector<float> pitches = {1.0f, 1.2f, 2.2f};  // design rate, idle, up-shift
    std::vector<Span> spans;
    for (float p : pitches) {
        sound.setPitch(p);
        spans.push_back(record(0.45));
    }
    ASSERT_NO_FATAL_FAILURE(finish());
    for (size_t i = 0; i < pitches.size(); ++i) {
        SCOPED_TRACE(pitches[i]);
        const std::vector<float> left = channel(spans[i], 0);
        const double expected = synth.firingHz(engineDesign) * pitches[i];
        EXPECT_NEAR(test::fundamentalHz(left, mix->sampleRate(), 20.0, 200.0, left.size() / 2), expected, 0.03 * expected);
    }
}

TEST_F(WaveWriterDevice, SpatialSourcesAreHeardOnTheirSide) {
    struct Case {
        const char* what;
        float listenerYaw;  // degrees; +90 faces +X
        Vec3 source;
        int louder;         // 0 left, 1 right
    };
    const std::vector<Case> cases = {
        {"facing +Z, source at +X", 0, {4, 0, 0}, 1},
        {"facing +Z, source at -X", 0, {-4, 0, 0}, 0},
        {"facing +X, source at +Z on its left", 90, {0, 0, 4}, 0},
        {"facing +X, source at -Z on its right", 90, {0, 0, -4}, 1},
    };
    GameObject& camera = engine().createObject("camera");
    camera.addComponent<AudioListenerAnchor>();
    AudioSource& sound = loopingSource(engine(), hiss);
    std::vector<Span> spans;
    for (const Case& c : cases) {
        camera.transform().setRotation(euler(0, c.listenerYaw, 0));
        sound.transform().setPosition(c.source);
        spans.push_back(record(0.35));
    }
    ASSERT_NO_FATAL_FAILURE(finish());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const double left = rms(spans[i], 0), right = rms(spans[i], 1);
        const double louder = cases[i].louder ? right : left, quieter = cases[i].louder ? left : right;
        EXPECT_GT(louder, 1.5 * quieter) << "left " << left << ", right " << right;
    }
}

// Another rider's bike ahead: full volume within its near distance, then inversely with the
// distance (half as loud at twice it), and no quieter past its far one.
TEST_F(WaveWriterDevice, DistanceFadesASpatialSourceBetweenItsNearAndFarDistances) {
    const std::vector<float> distances = {1.5f, 3.0f, 6.0f, 24.0f, 48.0f, 96.0f};
    AudioSource& sound = loopingSource(engine(), hiss);
    sound.setDistances(3.0f, 48.0f);
    std::vector<Span> spans;
    for (float d : distances) {
        sound.transform().setPosition(Vec3(0.0f, 0.0f, d));
        spans.push_back(record(0.35));
    }
    ASSERT_NO_FATAL_FAILURE(finish());
    const double near = rms(spans[1]);
    ASSERT_GT(near, 0.01);
    for (size_t i = 0; i < distances.size(); ++i) {
        SCOPED_TRACE(distances[i]);
        const double expected = 3.0 / std::clamp(distances[i], 3.0f, 48.0f);
        EXPECT_NEAR(rms(spans[i]) / near, expected, 0.15 * expected);
    }
}

// Ten loud loops at full volume, most of them right at the listener: far more than the mix's
// headroom holds. The limiter keeps every sample of the file under its ceiling, and only
// turns the sum down as far as it has to.
TEST_F(WaveWriterDevice, APileUpOfLoudSoundsStaysUnderTheCeiling) {
    for (int i = 0; i < 10; ++i) {
        AudioSource& s = loopingSource(engine(), i % 2 ? engineLoop : siren);
        s.setSpatial(i >= 6);
        s.transform().setPosition(Vec3(static_cast<float>(i - 8), 0.0f, 1.0f));
    }
    const Span loud = record(0.6);
    const float ceiling = audio->limiterSettings().ceiling;
    ASSERT_NO_FATAL_FAILURE(finish());
    const std::vector<float> both = channel(loud, -1);
    EXPECT_LE(test::peak(both), ceiling * (1.0f + 1e-5f));
    EXPECT_GT(test::peak(both), 0.85f * ceiling);
    EXPECT_EQ(test::peak(mix->samples()), test::peak(mix->samples())) << "no sample that is not a number";
    EXPECT_LE(test::peak(mix->samples()), ceiling * (1.0f + 1e-5f)) << "nowhere in the file either";
}

// A frame that takes almost half a second (a scene being built) leaves no hole in the sound:
// the mix goes on without the game thread.
TEST_F(WaveWriterDevice, ALongFrameLeavesNoGapInTheSound) {
    loopingSource(engine(), hiss).setSpatial(false);
    const Span before = record(0.3);
    Span stalled;
    stalled.from = *audio->mixedSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(450));
    stalled.to = *audio->mixedSeconds();
    const Span after = record(0.3);
    ASSERT_NO_FATAL_FAILURE(finish());
    EXPECT_GT(stalled.to - stalled.from, 0.3) << "the mixer stood still with the game";
    EXPECT_GT(rms(before), 0.05);
    EXPECT_NEAR(rms(stalled) / rms(before), 1.0, 0.2);
    EXPECT_NEAR(rms(after) / rms(before), 1.0, 0.2);
}

TEST_F(WaveWriterDevice, PausedListenerHoldsEverySoundUntilResumed) {
    loopingSource(engine(), siren).setSpatial(false);
    const Span before = record(0.3);
    audio->listener().setPaused(true);
    const Span paused = record(0.3);
    audio->listener().setPaused(false);
    const Span after = record(0.3);
    ASSERT_NO_FATAL_FAILURE(finish());
    EXPECT_GT(rms(before), 0.1);
    EXPECT_LT(rms(paused), 1e-4);
    EXPECT_GT(rms(after), 0.1);
}

TEST_F(WaveWriterDevice, ClipWhoseSynthesisFailsPlaysSilentAndIsReportedOnce) {
    EngineLoopDesign noDecay;
    noDecay.pulseDecay = 0;  // exp(-0 / 0): no finite sound
    const ClipPtr broken = synth.engineLoop("dead_engine", noDecay);
    for (int i = 0; i < 2; ++i) loopingSource(engine(), broken).setSpatial(false);
    const Span played = record(0.3);
    const int reports = engine().log().count("Audio: dead_engine: samples: a sample is not finite; it plays as silence");
    ASSERT_NO_FATAL_FAILURE(finish());
    EXPECT_EQ(reports, 1);
    EXPECT_LT(rms(played), 1e-4);
}

} // namespace
} // namespace skid
