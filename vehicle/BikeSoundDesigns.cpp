#include "vehicle/BikeSoundDesigns.h"

#include "platform/audio/SoundBank.h"

namespace skid {

namespace {

using Kind = NoiseBand::Kind;

void addEngine(SoundBank& bank) {
    const SoundSynth& synth = bank.synth();
    // Loudness follows the throttle: the blend turns the pulling loop up when the rider opens
    // the throttle and the off-load one when they shut it, so the two are mixed 6 dB apart.
    EngineLoopDesign idle;  // loping and dark
    idle.firingHz = BikeSoundDesigns::kIdleFiringHz;
    idle.firings = 50;
    idle.exhaustHz = 140;
    idle.pulseDecay = 0.007f;
    idle.unevenness = 0.25f;
    idle.noise = 0.05f;
    idle.toneHz = 900;
    idle.peak = 0.5f;
    idle.seed = 101;
    bank.add(synth.engineLoop("engine_idle", idle), true);

    EngineLoopDesign low;  // off the throttle: soft, burbling
    low.peak = 0.45f;
    low.firingHz = BikeSoundDesigns::kEngineFiringHz;
    low.firings = 42;
    low.exhaustHz = 190;
    low.pulseDecay = 0.008f;
    low.body = 0.35f;
    low.unevenness = 0.2f;
    low.noise = 0.06f;
    low.toneHz = 1400;
    low.seed = 102;
    bank.add(synth.engineLoop("engine_low", low), true);

    EngineLoopDesign high = low;  // pulling: the same engine, harder, brighter and louder
    high.peak = 0.9f;
    high.exhaustHz = 300;
    high.pulseDecay = 0.005f;
    high.thump = 0.9f;
    high.body = 0.25f;
    high.unevenness = 0.1f;
    high.noise = 0.18f;
    high.toneHz = 3200;
    high.toneQ = 1.8f;
    high.seed = 103;
    bank.add(synth.engineLoop("engine_high", high), true);
}

void addEffects(SoundBank& bank) {
    const SoundSynth& synth = bank.synth();
    NoiseLoopDesign nitro;  // a rushing hiss that swells, with a turbine whine in it
    nitro.seconds = 2.0f;
    nitro.bands = {{Kind::BandPass, 2800, 0.8f, 1.0f}, {Kind::HighPass, 6000, 0.7f, 0.5f}, {Kind::LowPass, 300, 0.7f, 0.5f}};
    nitro.swayHz = 1;
    nitro.swayDepth = 0.35f;
    nitro.pulseHz = 0.5f;
    nitro.pulseDepth = 0.3f;
    nitro.humHz = 3100;
    nitro.humGain = 0.06f;
    nitro.seed = 201;
    bank.add(synth.noiseLoop("nitro", nitro), true);

    NoiseLoopDesign wind;  // a dark roar with a breathy top that gusts now and then
    wind.seconds = 3.0f;
    wind.bands = {{Kind::LowPass, 240, 0.7f, 1.0f}, {Kind::BandPass, 850, 0.5f, 0.45f}, {Kind::HighPass, 3200, 0.7f, 0.12f}};
    wind.swayHz = 0.4f;
    wind.swayDepth = 0.3f;
    wind.pulseHz = 0.7f;
    wind.pulseDepth = 0.35f;
    wind.peak = 0.7f;
    wind.seed = 202;
    bank.add(synth.noiseLoop("wind", wind), true);

    // A gear change: the lever's tick, the dog engaging with a clunk and a ring of the gearbox
    // casing, and the exhaust popping through the short ignition cut.
    ClickDesign gear;
    gear.seconds = 0.3f;
    gear.tickHz = 2300;
    gear.tickDecay = 0.002f;
    gear.snapGain = 0.3f;
    gear.clunkHz = 95;
    gear.clunkGain = 1.0f;
    gear.clunkDecay = 0.035f;
    gear.ringHz = 640;
    gear.ringGain = 0.3f;
    gear.ringDecay = 0.025f;
    gear.pops = 3;
    gear.popSpread = 0.14f;
    gear.popHz = 700;
    gear.popGain = 0.55f;
    gear.popDecay = 0.009f;
    gear.peak = 0.7f;
    bank.add(synth.click("gear_click", gear), false);

    bank.add(synth.crash("crash", CrashDesign{}), false);

    SirenDesign wail;
    bank.add(synth.sirenLoop("siren_wail", wail), true);
    SirenDesign yelp;
    yelp.sweep = SirenDesign::Sweep::Yelp;
    yelp.seconds = 2.0f;
    yelp.sweepHz = 3.0f;
    yelp.lowHz = 700;
    yelp.highHz = 1500;
    bank.add(synth.sirenLoop("siren_yelp", yelp), true);
}

} // namespace

void BikeSoundDesigns::addTo(SoundBank& bank) {
    addEngine(bank);
    addEffects(bank);
}

} // namespace skid
