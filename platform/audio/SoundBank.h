#pragma once
// Every sound the game uses, handed out by name. The bank is cheap to make: each clip knows
// its length at once and is synthesised the first time its samples are read, so a run that
// plays nothing (headless) renders nothing, and one that plays renders each clip once.
//   engine_idle, engine_low, engine_high   engine loops (idle; off-load and pulling, same firing rate)
//   nitro                                  boost hiss loop
//   gear_click, ui_click                   clicks
//   crash                                  collision thump
//   skid_<surface>, roll_<surface>         skid and rolling loops for street, dirt, grass, sand
//   checkpoint                             chime
//   siren_wail, siren_yelp                 police siren loops
//   menu_music                             the menu's music loop
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSynth.h"

namespace skid {

class SoundBank {
public:
    // Firing frequency of engine_idle at pitch 1; the engine blend plays the other two loops
    // at pitch 1.2 at idle rpm, so 1.2 × kEngineHz matches it.
    static constexpr float kIdleFiringHz = 50.0f;
    static constexpr float kEngineFiringHz = 42.0f;
    static constexpr const char* kSurfaces[] = {"street", "dirt", "grass", "sand"};

    explicit SoundBank(int sampleRate = 44100);

    // nullptr for an unknown name.
    ClipPtr clip(std::string_view name) const;
    bool isLoop(std::string_view name) const;
    // In the order they were made.
    std::vector<std::string> names() const;
    int sampleRate() const { return synth_.sampleRate(); }
    const SoundSynth& synth() const { return synth_; }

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
    void add(ClipPtr clip, bool loop);
    void makeEngine();
    void makeEffects();
    void makeSurfaces();

    SoundSynth synth_;
    std::vector<Entry> entries_;
};

} // namespace skid
