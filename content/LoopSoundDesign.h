#pragma once
// A looping sound as a data file describes it for the synthesiser: a tyre squeal or a bed
// of band-limited noise, written as {"squeal": {...}} or {"noise": {...}} with the design's
// own field names; a field left out keeps the design's default.
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSynth.h"

namespace skid {

class JsonReader;

class LoopSoundDesign {
public:
    enum class Kind { Noise, Squeal };
    Kind kind = Kind::Noise;
    NoiseLoopDesign noise;   // when kind is Noise
    SquealDesign squeal;     // when kind is Squeal

    // Reads the object at `r`, refusing unknown fields and values no loop can have.
    static LoopSoundDesign read(const JsonReader& r);
    // The clip it makes, named `name`, rendered when first heard.
    ClipPtr make(const SoundSynth& synth, std::string name) const;
};

} // namespace skid
