#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/GameSounds.h"
#include "content/SurfaceTable.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Limiter.h"
#include "platform/audio/OpenAlDevice.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "vehicle/BikeSoundDesigns.h"
#include "tests/support/TestAssets.h"

using namespace skid;

namespace {

const SurfaceTable& surfaces() {
    static const SurfaceTable table = SurfaceTable::loadFile(test::assetPath("data/surfaces.json")).value();
    return table;
}

} // namespace

// What making the game's sound set costs a run before it plays anything (a headless run
// never does): every clip named and sized, none rendered.
static void BM_SoundBankStartup(benchmark::State& state) {
    for (auto _ : state) {
        SoundBank bank;
        GameSounds::addTo(bank, surfaces());
        benchmark::DoNotOptimize(bank.clip("engine_idle").get());
    }
}
BENCHMARK(BM_SoundBankStartup)->Unit(benchmark::kMicrosecond);

// Rendering every sound the game uses, as a run that hears them all pays over its course.
static void BM_SoundBankSynthesiseAll(benchmark::State& state) {
    for (auto _ : state) {
        SoundBank bank;
        GameSounds::addTo(bank, surfaces());
        for (const std::string& name : bank.names()) benchmark::DoNotOptimize(bank.clip(name)->samples().data());
    }
}
BENCHMARK(BM_SoundBankSynthesiseAll)->Unit(benchmark::kMillisecond);

// One headless frame with 64 looping sources (eight bikes' engines, wheels and effects),
// their volumes and pitches changed every frame as the bike's engine blend does.
static void BM_AudioHeadlessFrame64Sources(benchmark::State& state) {
    SoundBank bank;
    BikeSoundDesigns::addTo(bank);
    Engine engine;
    engine.addSystem<AudioSystem>(engine.log(), AudioOptions{.headless = true});
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 64; ++i) {
        auto& s = engine.createObject("speaker" + std::to_string(i)).addComponent<AudioSource>(bank.clip("engine_low"));
        s.setLoop(true);
        sources.push_back(&s);
    }
    engine.flushLifecycle();
    for (AudioSource* s : sources) s->play();
    float pitch = 1.2f;
    for (auto _ : state) {
        pitch = pitch > 2.2f ? 1.2f : pitch + 0.01f;
        for (AudioSource* s : sources) {
            s->setPitch(pitch);
            s->setVolume(pitch - 1.0f);
        }
        engine.frame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_AudioHeadlessFrame64Sources);

// What the mix thread spends on 1/60 s of sound: OpenAL Soft's mixer summing 64 playing
// voices (eight bikes' worth, placed round the listener) into stereo, and the limiter over
// it. A loopback mixer needs no sound card.
static void BM_AudioMixAndLimit64Voices(benchmark::State& state) {
    SoundBank bank;
    BikeSoundDesigns::addTo(bank);
    std::string error;
    auto mixer = OpenAlDevice::open(44100, error);
    if (!mixer) {
        state.SkipWithError(error.c_str());
        return;
    }
    const ClipPtr clip = bank.clip("engine_high");
    for (int i = 0; i < 64; ++i) {
        const unsigned voice = mixer->createVoice();
        mixer->attachClip(voice, clip);
        const float angle = static_cast<float>(i) * 0.7f;
        mixer->apply(voice, VoiceSettings{0.5f, 1.2f + 0.015f * static_cast<float>(i), true, true,
                                          Vec3(std::sin(angle), 0.0f, std::cos(angle)) * (2.0f + static_cast<float>(i) * 0.5f),
                                          4.0f, 500.0f});
        mixer->restart(voice);
    }
    Limiter limiter(44100);
    std::vector<float> block(735 * 2);
    for (auto _ : state) {
        mixer->render(block.data(), 735);
        limiter.process(block.data(), 735);
        benchmark::DoNotOptimize(block.data());
    }
}
BENCHMARK(BM_AudioMixAndLimit64Voices)->Unit(benchmark::kMicrosecond);
