/*
 * Turns a JSON object into the settings of a looping sound and then into a clip. read() picks
 * squeal or noise by the object's single member, and readSqueal() or readNoise() lists which keys
 * are allowed, where each value goes and its range. readFields() does the reading for both, and
 * for each noise band through readBand(). make() later hands the half chosen by kind to the synth.
 */
#include "content/LoopSoundDesign.h"

#include <vector>

#include "platform/core/JsonReader.h"
#include "platform/core/ValueRange.h"

namespace skid {

namespace {

// Ties a JSON key to the float it fills. The pointer leads into a design local to the calling
// reader, so a FloatField must not outlive that call.
struct FloatField {
    const char* key;
    float* value;
    ValueRange range;
};

// The top is the largest signed 32-bit integer, so the cast to uint32_t keeps every allowed seed
// unchanged.
constexpr ValueRange kSeed{0.0, 2147483647.0, ""};
constexpr size_t kMaxBands = 16;

// What one design object may hold besides its numbers.
struct Fields {
    std::vector<FloatField> numbers;
    // Null means the object takes no seed, and a "seed" key is then reported as unknown; bands
    // works the same way.
    uint32_t* seed = nullptr;
    std::vector<NoiseBand>* bands = nullptr;
    // A key the caller has read itself, skipped here so that it does not count as unknown.
    const char* readByCaller = nullptr;
};

// Declared ahead because readFields and readBand call each other. The nesting stops after one
// level, since a band's Fields has no bands.
NoiseBand readBand(const JsonReader& r);

// Reads every member of `r` into the field of that name; a member no field has is a typo.
void readFields(const JsonReader& r, const Fields& f) {
    if (!r.json().is_object()) r.failHere("expected an object");
    // Walks the keys present in the document, not the known fields, so a field left out keeps the
    // default its design started with.
    for (const std::string& key : r.keys()) {
        if (f.readByCaller && key == f.readByCaller) continue;
        if (f.seed && key == "seed") {
            *f.seed = static_cast<uint32_t>(r.integer(key, kSeed));
            continue;
        }
        if (f.bands && key == "bands") {
            const JsonReader list = r.child(key);
            // A given list replaces the default bands instead of adding to them, so an empty list
            // leaves none.
            f.bands->clear();
            for (size_t i = 0; i < list.size(kMaxBands); ++i) f.bands->push_back(readBand(list.element(i)));
            continue;
        }
        const FloatField* field = nullptr;
        for (const FloatField& n : f.numbers)
            if (key == n.key) field = &n;
        // This relies on fail() not returning, for the next line writes through field, which is
        // null here.
        if (!field) r.fail(key, "unknown field");
        *field->value = r.number(key, field->range);
    }
}

NoiseBand readBand(const JsonReader& r) {
    NoiseBand b;
    if (!r.json().is_object()) r.failHere("expected an object");
    const std::string kind = r.text("kind");
    // The kind is a word, not a number, so it is settled here, and readFields is told to pass over
    // it.
    if (kind == "lowPass") b.kind = NoiseBand::Kind::LowPass;
    else if (kind == "bandPass") b.kind = NoiseBand::Kind::BandPass;
    else if (kind == "highPass") b.kind = NoiseBand::Kind::HighPass;
    else r.fail("kind", "must be \"lowPass\", \"bandPass\" or \"highPass\", found \"" + kind + "\"");
    readFields(r, {.numbers = {{"hz", &b.hz, {1.0, 20000.0, "Hz"}}, {"q", &b.q, {0.1, 20.0, ""}}, {"gain", &b.gain, {0.0, 4.0, ""}}},
                   .readByCaller = "kind"});
    return b;
}

NoiseLoopDesign readNoise(const JsonReader& r) {
    NoiseLoopDesign d;
    // Lengths, grainHz and peak must start above 0, while rates, depths and gains may be 0. A
    // swayHz of 60 lies outside its range of 0 to 50.
    readFields(r, {.numbers = {{"seconds", &d.seconds, {0.1, 10.0, "s"}},
                              {"swayHz", &d.swayHz, {0.0, 50.0, "Hz"}},
                              {"swayDepth", &d.swayDepth, {0.0, 1.0, ""}},
                              {"pulseHz", &d.pulseHz, {0.0, 50.0, "Hz"}},
                              {"pulseDepth", &d.pulseDepth, {0.0, 1.0, ""}},
                              {"grainsPerSecond", &d.grainsPerSecond, {0.0, 5000.0, ""}},
                              {"grainSeconds", &d.grainSeconds, {0.0005, 0.1, "s"}},
                              {"grainHz", &d.grainHz, {1.0, 20000.0, "Hz"}},
                              {"grainGain", &d.grainGain, {0.0, 4.0, ""}},
                              {"humHz", &d.humHz, {0.0, 20000.0, "Hz"}},
                              {"humGain", &d.humGain, {0.0, 4.0, ""}},
                              {"peak", &d.peak, {0.01, 1.0, ""}}},
                   .seed = &d.seed,
                   .bands = &d.bands});
    return d;
}

SquealDesign readSqueal(const JsonReader& r) {
    SquealDesign d;
    // No bands are passed, so a "bands" key inside a squeal is refused as an unknown field.
    readFields(r, {.numbers = {{"seconds", &d.seconds, {0.1, 10.0, "s"}},
                              {"hz", &d.hz, {1.0, 20000.0, "Hz"}},
                              {"vibratoHz", &d.vibratoHz, {0.0, 50.0, "Hz"}},
                              {"vibratoDepthHz", &d.vibratoDepthHz, {0.0, 2000.0, "Hz"}},
                              {"harmonic", &d.harmonic, {0.0, 4.0, ""}},
                              {"wobbleHz", &d.wobbleHz, {0.0, 50.0, "Hz"}},
                              {"wobbleDepth", &d.wobbleDepth, {0.0, 1.0, ""}},
                              {"noiseHz", &d.noiseHz, {1.0, 20000.0, "Hz"}},
                              {"noiseGain", &d.noiseGain, {0.0, 4.0, ""}},
                              {"peak", &d.peak, {0.01, 1.0, ""}}},
                   .seed = &d.seed});
    return d;
}

} // namespace

LoopSoundDesign LoopSoundDesign::read(const JsonReader& r) {
    // Both checks are needed: a plain number in nlohmann's json also has size 1. Requiring one
    // member refuses a design that names both kinds, which the branches below would otherwise
    // settle in favour of squeal.
    if (!r.json().is_object() || r.json().size() != 1)
        r.failHere("expected one of {\"squeal\": {...}} or {\"noise\": {...}}");
    LoopSoundDesign d;
    if (r.has("squeal")) {
        // Only the half that matches kind is filled; the other keeps its defaults and make() does
        // not read it.
        d.kind = Kind::Squeal;
        d.squeal = readSqueal(r.child("squeal"));
    } else if (r.has("noise")) {
        d.kind = Kind::Noise;
        d.noise = readNoise(r.child("noise"));
    } else {
        // Reached when the single member has some other name, such as {"hum": {}}.
        r.failHere("expected one of {\"squeal\": {...}} or {\"noise\": {...}}");
    }
    return d;
}

ClipPtr LoopSoundDesign::make(const SoundSynth& synth, std::string name) const {
    // Only one branch of the conditional runs, so name is moved from once.
    return kind == Kind::Squeal ? synth.squealLoop(std::move(name), squeal) : synth.noiseLoop(std::move(name), noise);
}

} // namespace skid
