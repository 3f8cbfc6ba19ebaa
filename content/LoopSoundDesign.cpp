#include "content/LoopSoundDesign.h"

#include <sstream>
#include <vector>

#include "platform/core/JsonReader.h"

namespace skid {

namespace {

struct FloatField {
    const char* key;
    float* value;
    float lo, hi;
};

// What one design object may hold besides its numbers.
struct Fields {
    std::vector<FloatField> numbers;
    uint32_t* seed = nullptr;
    std::vector<NoiseBand>* bands = nullptr;
    const char* readByCaller = nullptr;
};

std::string range(float lo, float hi) {
    std::ostringstream s;
    s << "must lie within " << lo << " ... " << hi;
    return s.str();
}

NoiseBand readBand(const JsonReader& r);

// Reads every member of `r` into the field of that name; a member no field has is a typo.
void readFields(const JsonReader& r, const Fields& f) {
    if (!r.json().is_object()) r.failHere("expected an object");
    for (const std::string& key : r.keys()) {
        if (f.readByCaller && key == f.readByCaller) continue;
        if (f.seed && key == "seed") {
            const int s = r.integer(key);
            if (s < 0) r.fail(key, "must not be negative");
            *f.seed = static_cast<uint32_t>(s);
            continue;
        }
        if (f.bands && key == "bands") {
            const JsonReader list = r.child(key);
            f.bands->clear();
            for (size_t i = 0; i < list.size(); ++i) f.bands->push_back(readBand(list.element(i)));
            continue;
        }
        const FloatField* field = nullptr;
        for (const FloatField& n : f.numbers)
            if (key == n.key) field = &n;
        if (!field) r.fail(key, "unknown field");
        const float v = r.number(key);
        if (v < field->lo || v > field->hi) r.fail(key, range(field->lo, field->hi));
        *field->value = v;
    }
}

NoiseBand readBand(const JsonReader& r) {
    NoiseBand b;
    if (!r.json().is_object()) r.failHere("expected an object");
    const std::string kind = r.text("kind");
    if (kind == "lowPass") b.kind = NoiseBand::Kind::LowPass;
    else if (kind == "bandPass") b.kind = NoiseBand::Kind::BandPass;
    else if (kind == "highPass") b.kind = NoiseBand::Kind::HighPass;
    else r.fail("kind", "must be \"lowPass\", \"bandPass\" or \"highPass\", found \"" + kind + "\"");
    readFields(r, {.numbers = {{"hz", &b.hz, 1.0f, 20000.0f}, {"q", &b.q, 0.1f, 20.0f}, {"gain", &b.gain, 0.0f, 4.0f}},
                   .readByCaller = "kind"});
    return b;
}

NoiseLoopDesign readNoise(const JsonReader& r) {
    NoiseLoopDesign d;
    readFields(r, {.numbers = {{"seconds", &d.seconds, 0.1f, 10.0f},
                              {"swayHz", &d.swayHz, 0.0f, 50.0f},
                              {"swayDepth", &d.swayDepth, 0.0f, 1.0f},
                              {"pulseHz", &d.pulseHz, 0.0f, 50.0f},
                              {"pulseDepth", &d.pulseDepth, 0.0f, 1.0f},
                              {"grainsPerSecond", &d.grainsPerSecond, 0.0f, 5000.0f},
                              {"grainSeconds", &d.grainSeconds, 0.0005f, 0.1f},
                              {"grainHz", &d.grainHz, 1.0f, 20000.0f},
                              {"grainGain", &d.grainGain, 0.0f, 4.0f},
                              {"humHz", &d.humHz, 0.0f, 20000.0f},
                              {"humGain", &d.humGain, 0.0f, 4.0f},
                              {"peak", &d.peak, 0.01f, 1.0f}},
                   .seed = &d.seed,
                   .bands = &d.bands});
    return d;
}

SquealDesign readSqueal(const JsonReader& r) {
    SquealDesign d;
    readFields(r, {.numbers = {{"seconds", &d.seconds, 0.1f, 10.0f},
                              {"hz", &d.hz, 1.0f, 20000.0f},
                              {"vibratoHz", &d.vibratoHz, 0.0f, 50.0f},
                              {"vibratoDepthHz", &d.vibratoDepthHz, 0.0f, 2000.0f},
                              {"harmonic", &d.harmonic, 0.0f, 4.0f},
                              {"wobbleHz", &d.wobbleHz, 0.0f, 50.0f},
                              {"wobbleDepth", &d.wobbleDepth, 0.0f, 1.0f},
                              {"noiseHz", &d.noiseHz, 1.0f, 20000.0f},
                              {"noiseGain", &d.noiseGain, 0.0f, 4.0f},
                              {"peak", &d.peak, 0.01f, 1.0f}},
                   .seed = &d.seed});
    return d;
}

} // namespace

LoopSoundDesign LoopSoundDesign::read(const JsonReader& r) {
    if (!r.json().is_object() || r.json().size() != 1)
        r.failHere("expected one of {\"squeal\": {...}} or {\"noise\": {...}}");
    LoopSoundDesign d;
    if (r.has("squeal")) {
        d.kind = Kind::Squeal;
        d.squeal = readSqueal(r.child("squeal"));
    } else if (r.has("noise")) {
        d.kind = Kind::Noise;
        d.noise = readNoise(r.child("noise"));
    } else {
        r.failHere("expected one of {\"squeal\": {...}} or {\"noise\": {...}}");
    }
    return d;
}

ClipPtr LoopSoundDesign::make(const SoundSynth& synth, std::string name) const {
    return kind == Kind::Squeal ? synth.squealLoop(std::move(name), squeal) : synth.noiseLoop(std::move(name), noise);
}

} // namespace skid
