// The start of a race as a player hears it, through the real OpenAL Soft mixer into its wave
// writer: four bikes on the grid, the countdown, and all four engines opening up at "GO!".
// No sample of the file reaches full scale, and the other riders are heard where they are:
// with the player's own bike silenced, the two channels differ in loudness and in shape. Its own executable: OpenAL
// Soft reads its configuration once per process. The file stays in the build folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/audio/AudioClipFile.h"
#include "platform/audio/AudioSource.h"
#include "race/Menu_Manager.h"
#include "tests/content/SceneRig.h"
#include "tests/platform/audio/SignalChecks.h"
#include "tests/support/MixerClock.h"
#include "vehicle/BikeControl.h"
#include "tests/support/WaveWriter.h"

namespace skid {
namespace {

namespace fs = std::filesystem;

struct Stereo {
    double correlation, leftRms, rightRms;
};

Stereo measureStereo(std::span<const float> interleaved, size_t firstFrame, size_t lastFrame) {
    double ll = 0, rr = 0, lr = 0;
    for (size_t f = firstFrame; f < lastFrame && 2 * f + 1 < interleaved.size(); ++f) {
        const double l = interleaved[2 * f], r = interleaved[2 * f + 1];
        ll += l * l, rr += r * r, lr += l * r;
    }
    const double n = static_cast<double>(lastFrame - firstFrame);
    return {lr / std::sqrt(ll * rr + 1e-30), std::sqrt(ll / n), std::sqrt(rr / n)};
}

TEST(GridSoundRecording, FourEnginesAtGoStayUnderFullScaleAndTheOthersArePanned) {
    const fs::path wav = test::recordToWaveFile(SKID_SOUND_OUT_DIR, "grid_of_four.wav");

    GameContext c;
    c.level = 0;        // a sprint: the player and three riders on the grid
    c.autopilot = true;  // the player's bike goes at "GO!" as the others do
    auto rig = std::make_unique<test::SceneRig>(c, RenderMode::Headless, 1280, 720, fs::path{}, AudioOptions{});
    const AudioSystem& audio = *rig->engine.system<AudioSystem>();
    ASSERT_TRUE(audio.hasDevice());
    ASSERT_TRUE(audio.mixedSeconds().has_value()) << "the wave writer has no device clock";
    const float ceiling = audio.limiterSettings().ceiling;
    ASSERT_TRUE(rig->load("Main_Game"));
    const double built = test::mixerSeconds(audio);

    // Frames paced by the mixer's clock, so that the writer's time is the race's. The countdown
    // starts at the first frame; "GO!" comes 3 s later. From 1 s after it the player's own bike
    // is silenced, and what is left is the other three.
    constexpr int kGo = 180, kOwnBikeSilent = kGo + 60, kFrames = kGo + 150;
    BikeControl* own = nullptr;
    double atGo = 0.0, silentFrom = 0.0;
    for (int i = 0; i < kFrames; ++i) {
        test::waitForMixer(audio, built + static_cast<double>(i + 1) / 60.0);
        rig->engine.frame(1.0f / 60.0f);
        if (!own && Menu_Manager::instance) own = Menu_Manager::instance->thePlayerBike;
        const double now = test::mixerSeconds(audio);
        if (i == kGo) atGo = now;
        if (i == kOwnBikeSilent) {
            silentFrom = now;
            ASSERT_NE(own, nullptr);
            for (AudioSource* s : own->gameObject().getComponentsInChildren<AudioSource>(true)) s->setMute(true);
        }
    }
    ASSERT_NE(Menu_Manager::instance, nullptr);
    EXPECT_TRUE(Menu_Manager::instance->hasBegun);
    EXPECT_GT(own->speed, 30.0f) << "the player's bike rode off at GO!";
    rig.reset();  // closing the device finishes the file

    ClipResult r = loadWav(wav);
    ASSERT_TRUE(r.ok()) << r.error().message();
    ASSERT_EQ(r.value()->channels(), 2);
    const std::span<const float> all = r.value()->samples();
    const double rate = r.value()->sampleRate();
    const auto frameAt = [&](double seconds) { return static_cast<size_t>(seconds * rate); };
    // What a frame sets is in the file from the mix thread's next block on.
    constexpr double kLatency = 0.03;

    size_t atFullScale = 0;
    for (float x : all) atFullScale += std::abs(x) >= 0.999f;
    const float loudest = test::peak(all);
    const std::span<const float> opening = all.subspan(2 * frameAt(atGo + kLatency), 2 * frameAt(0.5));
    const Stereo everyone = measureStereo(all, frameAt(atGo + kLatency), frameAt(silentFrom + kLatency));
    const Stereo others = measureStereo(all, frameAt(silentFrom + kLatency + 0.05), frameAt(silentFrom + 0.9));
    std::printf("sound: loudest sample %.3f (%.3f in the half second after GO!), %zu at full scale\n", loudest,
                test::peak(opening), atFullScale);
    std::printf("sound: all four: correlation %.4f, rms left %.3f right %.3f\n", everyone.correlation, everyone.leftRms,
                everyone.rightRms);
    std::printf("sound: the other three: correlation %.4f, rms left %.3f right %.3f\n", others.correlation, others.leftRms,
                others.rightRms);
    RecordProperty("loudestSample", std::to_string(loudest));
    RecordProperty("othersCorrelation", std::to_string(others.correlation));

    EXPECT_EQ(atFullScale, 0u);
    EXPECT_LE(loudest, ceiling * (1.0f + 1e-5f));
    EXPECT_GT(test::peak(opening), 0.1f) << "the engines were heard at GO!";
    EXPECT_GT(others.leftRms + others.rightRms, 0.01) << "the other riders were heard";
    // Riders on one side sound louder on that side (the grid has two of the three on the
    // player's right), and riders on both sides make the channels differ in shape as well.
    const double louder = std::max(others.leftRms, others.rightRms), quieter = std::min(others.leftRms, others.rightRms);
    EXPECT_GT(louder, 1.26 * quieter) << "the other riders are not placed left and right (2 dB)";
    EXPECT_LT(others.correlation, 0.98);
}

} // namespace
} // namespace skid
