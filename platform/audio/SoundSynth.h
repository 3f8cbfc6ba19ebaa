#pragma once
// The game's sounds, made by code instead of recorded files. Each kind of sound
// has a design struct (its designer values, with defaults) and one function that renders it.
//
// Loops close on themselves: every periodic part holds a whole number of cycles per loop,
// noise is a periodic buffer, and filters are run over the loop twice so the join is as
// smooth as any other point. One-shots start and end at silence. A design whose values make
// no finite sound (a zero decay, a NaN) gives a silent clip of its length, never garbage:
// the reason is the clip's problem() once it has been read.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace skid {

// A motorbike engine at one load: a train of exhaust pulses at the firing frequency (each a
// decaying ring at the exhaust resonance over a pressure bump), a sine at the firing rate
// for body, combustion noise gated by the pulses, firing-to-firing strength variation, and a
// resonant low-pass for the air box and muffler. Played at pitch p it sounds p times faster.
struct EngineLoopDesign {
    float firingHz = 42.0f;      // pulses per second at pitch 1 (rounded to whole samples per pulse)
    int firings = 42;            // pulses per loop
    float exhaustHz = 170.0f;    // ring frequency of one pulse
    float pulseDecay = 0.006f;   // seconds for a pulse's ring to fall to 1/e
    float thump = 0.7f;          // weight of the low pressure bump under each pulse
    float body = 0.35f;          // weight of the sine at the firing frequency
    float noise = 0.08f;         // combustion and intake hiss
    float unevenness = 0.15f;    // ± relative strength change from one firing to the next
    float toneHz = 1200.0f;      // cut-off of the muffler's low-pass
    float toneQ = 1.4f;
    float peak = 0.9f;
    uint32_t seed = 1;
};

// Band-limited noise beds: boost hiss, dirt/grass/sand skids, rolling noise.
struct NoiseBand {
    enum class Kind { LowPass, BandPass, HighPass };
    Kind kind = Kind::BandPass;
    float hz = 1000.0f;
    float q = 0.7f;
    float gain = 1.0f;
};
struct NoiseLoopDesign {
    float seconds = 1.5f;
    std::vector<NoiseBand> bands;
    float swayHz = 0.0f;           // the bands' centres move up and down this often (a whoosh)
    float swayDepth = 0.0f;        // ± fraction of each band's centre
    float pulseHz = 0.0f;          // loudness wobble
    float pulseDepth = 0.0f;       // 0 ... 1
    float grainsPerSecond = 0.0f;  // random short crackles (gravel, pebbles, sand grains)
    float grainSeconds = 0.004f;
    float grainHz = 2500.0f;
    float grainGain = 0.0f;
    float humHz = 0.0f;            // a tonal part: tyre hum, turbine whine
    float humGain = 0.0f;
    float peak = 0.8f;
    uint32_t seed = 2;
};

// A tyre squealing on a hard surface: a wavering tone with a harmonic over a noise band.
struct SquealDesign {
    float seconds = 1.5f;
    float hz = 1050.0f;
    float vibratoHz = 7.0f;
    float vibratoDepthHz = 45.0f;
    float harmonic = 0.3f;        // weight of the second harmonic
    float wobbleHz = 2.0f;        // loudness waver
    float wobbleDepth = 0.35f;
    float noiseHz = 2600.0f;
    float noiseGain = 0.35f;
    float peak = 0.8f;
    uint32_t seed = 3;
};

// A police siren: a square-ish tone swept between two pitches.
struct SirenDesign {
    enum class Sweep { Wail, Yelp };  // slow rise and fall, or fast triangle
    Sweep sweep = Sweep::Wail;
    float seconds = 4.0f;
    float sweepHz = 0.25f;        // sweeps per second (whole sweeps per loop)
    float lowHz = 650.0f;
    float highHz = 1250.0f;
    float toneHz = 3500.0f;       // horn's low-pass
    float peak = 0.8f;
};

// Short mechanical or UI clicks: a bright tick, a noise snap, an optional low clunk, the
// ring of the struck metal, and exhaust pops after it (a gear change's ignition cut).
struct ClickDesign {
    float seconds = 0.08f;
    float tickHz = 2600.0f;
    float tickDecay = 0.0025f;
    float snapGain = 0.5f;
    float snapHz = 4000.0f;
    float snapDecay = 0.003f;
    float clunkHz = 0.0f;         // 0: none
    float clunkGain = 0.0f;
    float clunkDecay = 0.02f;
    float ringHz = 0.0f;          // lowest of three inharmonic partials (x1, x2.76, x5.40); 0: none
    float ringGain = 0.0f;
    float ringDecay = 0.03f;
    int pops = 0;                 // low noise bursts, each weaker, spread after the knock
    float popSpread = 0.12f;      // seconds from the first pop to the last
    float popHz = 800.0f;         // their low-pass
    float popGain = 0.0f;
    float popDecay = 0.008f;
    float peak = 0.8f;
    uint32_t seed = 4;
};

// A held electronic tone (a countdown beep): a sine with odd harmonics for an edge, and short
// ramps at both ends so it neither clicks on nor off.
struct ToneDesign {
    float hz = 880.0f;
    float seconds = 0.16f;
    float edge = 0.3f;            // weight of the 3rd harmonic; the 5th gets a third of it
    float attack = 0.004f;
    float release = 0.03f;
    float peak = 0.7f;
};

// A crash: a falling low thump, a burst of low noise, metal clatter and debris crackle.
struct CrashDesign {
    float seconds = 1.0f;
    float thumpStartHz = 110.0f;
    float thumpEndHz = 42.0f;
    float thumpDecay = 0.15f;
    float noiseGain = 0.8f;
    float noiseHz = 700.0f;
    float noiseDecay = 0.1f;
    float metalGain = 0.25f;
    float debrisGain = 0.3f;
    float peak = 0.95f;
    uint32_t seed = 5;
};

// Bell-like notes struck one after another.
struct ChimeDesign {
    float seconds = 1.2f;
    std::vector<float> notesHz{987.77f, 1318.51f};
    float noteGap = 0.11f;        // seconds between strikes
    float decay = 0.35f;          // fundamental's 1/e time; higher partials fade faster
    float peak = 0.8f;
};

// The menu's music: a short loop of kick, off-beat hat, plucked bass, arpeggio and a pad, one
// chord per bar. Every note is a finished event whose tail wraps round to the loop's start,
// so the loop plays on without a seam.
struct MusicDesign {
    float bpm = 124.0f;
    // One chord per bar, three notes in Hz; the bass plays each chord's first note two octaves down.
    std::vector<std::array<float, 3>> chords{{220.0f, 261.63f, 329.63f},
                                             {174.61f, 220.0f, 261.63f},
                                             {261.63f, 329.63f, 392.0f},
                                             {196.0f, 246.94f, 293.66f}};
    float kick = 0.7f;
    float hat = 0.12f;
    float bass = 0.45f;
    float arp = 0.3f;
    float pad = 0.12f;
    float peak = 0.7f;
    uint32_t seed = 6;
};

// Each design's clip is made with its length known and its samples rendered on first read
// (see AudioClip::fromGenerator); the renderer takes the length from the same frameCount()
// that the clip was given, so the two cannot disagree.
class SoundSynth {
public:
    explicit SoundSynth(int sampleRate = 44100);
    int sampleRate() const { return rate_; }

    // The engine loop's actual firing frequency once rounded to whole samples per pulse.
    double firingHz(const EngineLoopDesign& d) const;

    ClipPtr engineLoop(std::string name, const EngineLoopDesign& d) const;
    ClipPtr noiseLoop(std::string name, const NoiseLoopDesign& d) const;
    ClipPtr squealLoop(std::string name, const SquealDesign& d) const;
    ClipPtr sirenLoop(std::string name, const SirenDesign& d) const;
    ClipPtr click(std::string name, const ClickDesign& d) const;
    ClipPtr tone(std::string name, const ToneDesign& d) const;
    ClipPtr crash(std::string name, const CrashDesign& d) const;
    ClipPtr chime(std::string name, const ChimeDesign& d) const;
    ClipPtr music(std::string name, const MusicDesign& d) const;

    // Frames of the clip a design makes, without rendering it.
    size_t frameCount(const EngineLoopDesign& d) const;
    size_t frameCount(const NoiseLoopDesign& d) const;
    size_t frameCount(const SquealDesign& d) const;
    size_t frameCount(const SirenDesign& d) const;
    size_t frameCount(const ClickDesign& d) const;
    size_t frameCount(const ToneDesign& d) const;
    size_t frameCount(const CrashDesign& d) const;
    size_t frameCount(const ChimeDesign& d) const;
    size_t frameCount(const MusicDesign& d) const;

private:
    std::vector<float> render(const EngineLoopDesign& d) const;
    std::vector<float> render(const NoiseLoopDesign& d) const;
    std::vector<float> render(const SquealDesign& d) const;
    std::vector<float> render(const SirenDesign& d) const;
    std::vector<float> render(const ClickDesign& d) const;
    std::vector<float> render(const ToneDesign& d) const;
    std::vector<float> render(const CrashDesign& d) const;
    std::vector<float> render(const ChimeDesign& d) const;
    std::vector<float> render(const MusicDesign& d) const;

    // A mono clip of frameCount(d) frames that render(d) fills on first read.
    template <class Design>
    ClipPtr deferred(std::string name, const Design& d) const;
    size_t samplesFor(float seconds) const;
    size_t warmUp() const;  // samples of a loop's end run through its filters before it starts
    size_t enginePeriod(const EngineLoopDesign& d) const;  // samples per firing
    double musicBeat(const MusicDesign& d) const;          // seconds

    int rate_;
    double invRate_;
};

} // namespace skid
