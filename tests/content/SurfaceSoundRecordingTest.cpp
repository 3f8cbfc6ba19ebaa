// A handbrake slide from the street onto gravel, with the game's surface table and sound set,
// the real OpenAL Soft mixer writing what the bike plays into a wave file. On gravel the rear
// wheel plays gravel's own skid loop and throws gravel's dust: the recording matches that
// loop and not the street squeal. Gravel once had no entry in the bikes' surface table, so
// the slide kept the squeal and the dust colour of the street it came from. Its own
// executable: OpenAL Soft reads its configuration once per process.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "content/GameSounds.h"
#include "content/SurfaceTable.h"
#include "platform/audio/AudioClipFile.h"
#include "platform/audio/AudioListenerAnchor.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundBank.h"
#include "platform/render/ParticleSystem.h"
#include "tests/platform/audio/SignalChecks.h"
#include "tests/support/BikeFixture.h"
#include "vehicle/BikeEffectsKit.h"
#include "tests/support/MixerClock.h"
#include "tests/support/TestAssets.h"
#include "tests/support/WaveWriter.h"

namespace skid {
namespace {

namespace fs = std::filesystem;

TEST(SurfaceSoundRecording, GravelSlideSoundsAndDustsLikeGravel) {
    const fs::path wav = test::recordToWaveFile(SKID_SOUND_OUT_DIR, "gravel_slide.wav");

    const auto table = SurfaceTable::loadFile(test::assetPath("data/surfaces.json"));
    ASSERT_TRUE(table.ok()) << table.error().message();
    const SurfaceType* gravel = table.value().find("gravel");
    ASSERT_NE(gravel, nullptr);
    SoundBank bank;
    GameSounds::addTo(bank, table.value());

    auto f = std::make_unique<test::BikeFixture>(Vec3(0.0f, 0.0f, -4800.0f), 0.0f, test::sportBike(), 0.1f);
    f->engine.log().setEcho(false);
    AudioSystem& audio = f->engine.addSystem<AudioSystem>(f->engine.log());
    BikeEffectsKit::Options kit;
    kit.spatialSound = false;
    kit.surfaces = table.value().groundTable(bank);
    BikeEffectsKit::equip(f->parts, bank, kit);
    f->parts.root->addComponent<AudioListenerAnchor>();  // heard from the bike, as from the chase camera
    GameObject& ground = *f->engine.find("Ground");
    ASSERT_TRUE(audio.hasDevice());
    ASSERT_TRUE(audio.mixedSeconds().has_value()) << "the wave writer has no device clock";

    // Full throttle for 3 s, then the handbrake on the street for 2 s, and from 5 s the road
    // under the bike is gravel for 2 s more. One fixed step per frame, paced by the mixer's
    // clock so that the writer's time is the ride's.
    constexpr int kHandbrakeAt = 150, kGravelAt = 250, kFrames = 350;
    double gravelFrom = 0.0;
    float slowest = 1e9f;
    f->throttle(1.0f);
    for (int i = 0; i < kFrames; ++i) {
        if (i == kHandbrakeAt) f->handbrake(true);
        if (i == kGravelAt) {
            ground.setTag("gravel");
            gravelFrom = test::mixerSeconds(audio);
        }
        test::waitForMixer(audio, 0.02 * (i + 1));
        f->step();
        if (i >= kHandbrakeAt) slowest = std::min(slowest, f->speed());
    }
    ASSERT_GT(slowest, 60.0f) << "the slide must stay fast enough to skid at full volume";

    // The rear wheel's dust is gravel's and it is flying.
    GameObject* wheel = f->bike().Particle[BikeControl::kRear];
    ASSERT_NE(wheel, nullptr);
    const ParticleSystem* dust = wheel->getComponentInChildren<ParticleSystem>(true);
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->startColor, gravel->dust);
    EXPECT_TRUE(dust->emitting);
    const ClipPtr playing = wheel->getComponent<AudioSource>()->clip();
    EXPECT_EQ(playing ? playing->name() : "nothing", "skid_gravel");

    f.reset();  // closing the device finishes the file
    ClipResult r = loadWav(wav);
    ASSERT_TRUE(r.ok()) << r.error().message();
    ASSERT_EQ(r.value()->sampleRate(), 44100);
    const std::span<const float> all = r.value()->samples();
    const auto channels = static_cast<size_t>(r.value()->channels());
    // 4096 samples of the left channel from `t` s on (plus the mixer's latency).
    const auto window = [&](double t) {
        std::vector<float> w;
        const auto first = static_cast<size_t>((t + 0.1) * 44100.0);
        for (size_t i = first; i < first + 4096 && i * channels < all.size(); ++i) w.push_back(all[i * channels]);
        return w;
    };
    const std::vector<float> onStreet = window(gravelFrom - 1.0), onGravel = window(gravelFrom + 1.0);
    ASSERT_EQ(onGravel.size(), 4096u) << "the recording is shorter than the ride";
    const auto street = bank.clip("skid_street")->samples(), gravelSkid = bank.clip("skid_gravel")->samples();
    const double streetOnStreet = test::bestLoopMatch(onStreet, street), gravelOnStreet = test::bestLoopMatch(onStreet, gravelSkid);
    const double streetOnGravel = test::bestLoopMatch(onGravel, street), gravelOnGravel = test::bestLoopMatch(onGravel, gravelSkid);
    std::printf("sound: match with the street squeal / the gravel skid: on the street %.2f / %.2f, on gravel %.2f / %.2f\n",
                streetOnStreet, gravelOnStreet, streetOnGravel, gravelOnGravel);
    EXPECT_GT(streetOnStreet, 2.0 * gravelOnStreet) << "the street slide should squeal";
    EXPECT_GT(gravelOnGravel, 0.3) << "gravel's own skid is not in the recording";
    EXPECT_GT(gravelOnGravel, 3.0 * streetOnGravel) << "the street squeal went on over the gravel";
}

} // namespace
} // namespace skid
