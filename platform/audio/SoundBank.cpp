#include "platform/audio/SoundBank.h"

#include <algorithm>

#include "platform/audio/AudioClipFile.h"

namespace skid {
namespace {

using Kind = NoiseBand::Kind;

NoiseLoopDesign skidDesign(std::string_view surface) {
    NoiseLoopDesign d;
    d.seconds = 1.5f;
    if (surface == "dirt") {  // gravel scraping: mid noise full of crackle
        d.bands = {{Kind::BandPass, 700, 0.8f, 1.0f}, {Kind::BandPass, 2200, 1.0f, 0.4f}};
        d.grainsPerSecond = 260;
        d.grainHz = 2200;
        d.grainGain = 0.9f;
        d.pulseHz = 5;
        d.pulseDepth = 0.3f;
    } else if (surface == "grass") {  // a soft swish of wet leaves
        d.bands = {{Kind::BandPass, 2500, 0.7f, 1.0f}, {Kind::LowPass, 250, 0.7f, 0.4f}};
        d.swayHz = 2;
        d.swayDepth = 0.3f;
        d.pulseHz = 3;
        d.pulseDepth = 0.4f;
        d.peak = 0.6f;
    } else {  // sand: a dry hiss over a low roar with fine grains
        d.bands = {{Kind::LowPass, 500, 0.9f, 1.0f}, {Kind::HighPass, 4500, 0.7f, 0.5f}};
        d.grainsPerSecond = 600;
        d.grainSeconds = 0.002f;
        d.grainHz = 5000;
        d.grainGain = 0.35f;
        d.pulseHz = 4;
        d.pulseDepth = 0.25f;
    }
    d.seed = static_cast<uint32_t>(10 + surface.size());
    return d;
}

NoiseLoopDesign rollDesign(std::string_view surface) {
    NoiseLoopDesign d;
    d.seconds = 1.5f;
    d.peak = 0.7f;
    if (surface == "street") {  // tyre roar on asphalt with a faint tread hum
        d.bands = {{Kind::LowPass, 180, 1.2f, 1.0f}, {Kind::BandPass, 900, 0.7f, 0.15f}};
        d.humHz = 92;
        d.humGain = 0.25f;
    } else if (surface == "dirt") {  // rumble with pebbles popping under the tyre
        d.bands = {{Kind::LowPass, 300, 1.0f, 1.0f}};
        d.grainsPerSecond = 35;
        d.grainSeconds = 0.005f;
        d.grainHz = 1800;
        d.grainGain = 0.7f;
    } else if (surface == "grass") {  // muffled rustle
        d.bands = {{Kind::BandPass, 1100, 0.6f, 0.6f}, {Kind::LowPass, 150, 0.8f, 1.0f}};
        d.pulseHz = 2;
        d.pulseDepth = 0.3f;
        d.peak = 0.5f;
    } else {  // sand: soft roar, hiss of grains
        d.bands = {{Kind::LowPass, 450, 0.8f, 1.0f}, {Kind::HighPass, 5000, 0.7f, 0.2f}};
        d.grainsPerSecond = 150;
        d.grainSeconds = 0.002f;
        d.grainHz = 4500;
        d.grainGain = 0.2f;
    }
    d.seed = static_cast<uint32_t>(20 + surface.size());
    return d;
}

} // namespace

SoundBank::SoundBank(int sampleRate) : synth_(sampleRate) {
    makeEngine();
    makeEffects();
    makeSurfaces();
}

void SoundBank::add(ClipPtr clip, bool loop) {
    if (!clip) return;
    entries_.push_back(Entry{clip->name(), std::move(clip), loop});
}

void SoundBank::makeEngine() {
    EngineLoopDesign idle;  // loping and dark
    idle.firingHz = kIdleFiringHz;
    idle.firings = 50;
    idle.exhaustHz = 140;
    idle.pulseDecay = 0.007f;
    idle.unevenness = 0.25f;
    idle.noise = 0.05f;
    idle.toneHz = 900;
    idle.seed = 101;
    add(synth_.engineLoop("engine_idle", idle), true);

    EngineLoopDesign low;  // off the throttle: soft, burbling
    low.firingHz = kEngineFiringHz;
    low.firings = 42;
    low.exhaustHz = 190;
    low.pulseDecay = 0.008f;
    low.body = 0.35f;
    low.unevenness = 0.2f;
    low.noise = 0.06f;
    low.toneHz = 1400;
    low.seed = 102;
    add(synth_.engineLoop("engine_low", low), true);

    EngineLoopDesign high = low;  // pulling: the same engine, harder and brighter
    high.exhaustHz = 300;
    high.pulseDecay = 0.005f;
    high.thump = 0.9f;
    high.body = 0.25f;
    high.unevenness = 0.1f;
    high.noise = 0.18f;
    high.toneHz = 3200;
    high.toneQ = 1.8f;
    high.seed = 103;
    add(synth_.engineLoop("engine_high", high), true);
}

void SoundBank::makeEffects() {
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
    add(synth_.noiseLoop("nitro", nitro), true);

    ClickDesign gear;  // tick of the lever and the clunk of the gearbox dog
    gear.seconds = 0.09f;
    gear.clunkHz = 140;
    gear.clunkGain = 0.8f;
    gear.clunkDecay = 0.018f;
    add(synth_.click("gear_click", gear), false);

    ClickDesign ui;
    ui.seconds = 0.04f;
    ui.tickHz = 1800;
    ui.tickDecay = 0.005f;
    ui.snapGain = 0.15f;
    ui.peak = 0.6f;
    ui.seed = 7;
    add(synth_.click("ui_click", ui), false);

    add(synth_.crash("crash", CrashDesign{}), false);
    add(synth_.chime("checkpoint", ChimeDesign{}), false);

    add(synth_.music("menu_music", MusicDesign{}), true);

    SirenDesign wail;
    add(synth_.sirenLoop("siren_wail", wail), true);
    SirenDesign yelp;
    yelp.sweep = SirenDesign::Sweep::Yelp;
    yelp.seconds = 2.0f;
    yelp.sweepHz = 3.0f;
    yelp.lowHz = 700;
    yelp.highHz = 1500;
    add(synth_.sirenLoop("siren_yelp", yelp), true);
}

void SoundBank::makeSurfaces() {
    for (const char* surface : kSurfaces) {
        const std::string s = surface;
        if (s == "street") add(synth_.squealLoop("skid_street", SquealDesign{}), true);
        else add(synth_.noiseLoop("skid_" + s, skidDesign(s)), true);
        add(synth_.noiseLoop("roll_" + s, rollDesign(s)), true);
    }
}

ClipPtr SoundBank::clip(std::string_view name) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
    return it == entries_.end() ? nullptr : it->clip;
}

bool SoundBank::isLoop(std::string_view name) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
    return it != entries_.end() && it->loop;
}

std::vector<std::string> SoundBank::names() const {
    std::vector<std::string> out;
    for (const Entry& e : entries_) out.push_back(e.name);
    return out;
}

std::string SoundBank::writeWavFiles(const std::filesystem::path& folder) const {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return folder.string() + ": folder: " + ec.message();
    for (const Entry& e : entries_) {
        const std::filesystem::path file = folder / (e.name + ".wav");
        if (std::string why = writeWav(*e.clip, file); !why.empty()) return why;
        if (!e.clip->problem().empty()) return file.string() + ": written silent: " + e.clip->problem();
    }
    return {};
}

} // namespace skid
