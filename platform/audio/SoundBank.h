#pragma once
// Named clips, handed out by name: the game fills the bank once at start-up with its own
// sounds (synthesised or loaded) and the components that play them look them up. The bank is
// cheap to make: a synthesised clip knows its length at once and renders its samples the
// first time they are read, so a run that plays nothing (headless) renders nothing, and one
// that plays renders each clip once.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSynth.h"

namespace skid {

class SoundBank {
public:
    explicit SoundBank(int sampleRate = 44100);

    // Adds a clip under its own name; a later clip of the same name takes its place.
    void add(ClipPtr clip, bool loop);

    // nullptr for an unknown name.
    ClipPtr clip(std::string_view name) const;
    bool isLoop(std::string_view name) const;
    // In the order they were added.
    std::vector<std::string> names() const;
    int sampleRate() const { return synth_.sampleRate(); }
    const SoundSynth& synth() const { return synth_; }

    // Synthesises every clip not heard yet. A game with a sound device calls it at start-up,
    // so the first crash or the menu music does not stall a frame.
    void renderAll() const;

    // Writes <folder>/<name>.wav for every clip (the folder is created), synthesising any
    // not heard yet. Returns an empty string, or the first failure naming the file; a clip
    // whose synthesis failed is written silent and reported as a failure.
    std::string writeWavFiles(const std::filesystem::path& folder) const;

private:
    struct Entry {
        std::string name;
        ClipPtr clip;
        bool loop;
    };

    SoundSynth synth_;
    std::vector<Entry> entries_;
};

} // namespace skid
