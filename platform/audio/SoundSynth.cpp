/*
 * Computes mono sounds from small design structs. Each public maker goes through deferred(), which
 * fixes the clip's length with frameCount() at once and leaves the matching render() to run when
 * the samples are wanted; render() takes its length from the same frameCount(), so the two agree.
 * Loops close because rates are fitted to whole cycles, filters run through filterPeriodic() and
 * tails wrap round, while one-shot sounds are faded at their edges. Noise comes from a generator
 * seeded by the design, so the order of the random draws is part of the sound.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/SynthDsp.h"

namespace skid {

using synth::Biquad;
using synth::kTwoPi;
using synth::Noise;
using synth::sineCycles;

namespace {

Biquad::Kind toBiquad(NoiseBand::Kind k) {
    switch (k) {
    case NoiseBand::Kind::LowPass: return Biquad::Kind::LowPass;
    case NoiseBand::Kind::HighPass: return Biquad::Kind::HighPass;
    case NoiseBand::Kind::BandPass: break;
    }
    // Reached for BandPass, and for a value outside the enum, so every path returns a kind.
    return Biquad::Kind::BandPass;
}

std::vector<float> whiteNoise(size_t n, Noise& rng) {
    std::vector<float> out(n);
    for (float& s : out) s = rng.bipolar();
    return out;
}

// Moves a loop so that it wraps at `offset`: used to put the join of a pulse loop between
// pulses rather than on a pulse's sharp onset.
void rotate(std::vector<float>& v, size_t offset) {
    // The sample at `offset` becomes the first one. The modulo lets an offset equal to the size
    // mean no move at all.
    if (!v.empty()) std::rotate(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(offset % v.size()), v.end());
}

// Adds short decaying crackles of filtered noise at random places (wrapping round the loop).
void addGrains(std::vector<float>& out, size_t count, size_t grainLength, float hz, float gain, double rate,
               Noise& rng, bool wrap) {
    const size_t n = out.size();
    if (n == 0 || grainLength == 0) return;
    // Each grain draws its own place, loudness and pitch: a draw of 0.5 gives 0.7 of `gain` and
    // exactly `hz`.
    for (size_t g = 0; g < count; ++g) {
        const size_t start = static_cast<size_t>(rng.unit() * static_cast<float>(n));
        const float amp = gain * (0.4f + 0.6f * rng.unit());
        Biquad band(Biquad::Kind::BandPass, hz * (0.7 + 0.6 * rng.unit()), 2.0, rate);
        // The envelope falls by e^-5, to about 0.7 %, over one grainLength. The loop below runs
        // for three of them, down to e^-15, so its end makes no audible step.
        const float fall = std::exp(-5.0f / static_cast<float>(grainLength));
        float env = 1.0f;
        for (size_t i = 0; i < 3 * grainLength; ++i, env *= fall) {
            size_t at = start + i;
            if (at >= n) {
                if (!wrap) break;
                // One subtraction brings the index back as long as three grain lengths fit in the
                // loop.
                at -= n;
            }
            out[at] += amp * env * band.process(rng.bipolar());
        }
    }
}

// Adds a finished sound event `render(k)` for k = 0 ... length-1 at `start`, wrapping round
// the end of the loop.
template <class Render>
void addWrapped(std::vector<float>& out, size_t start, size_t length, Render&& render) {
    // `out` must not be empty, as the start is taken modulo its size. `render` is called once for
    // each k in rising order, and the music's callbacks rely on that: they advance an envelope and
    // an oscillator on each call.
    const size_t n = out.size();
    start %= n;
    size_t k = 0;
    for (size_t i = start; i < n && k < length; ++i, ++k) out[i] += render(k);
    // With n = 10, start = 8 and length = 5, the first loop fills 8 and 9 and this one fills 0, 1
    // and 2. When the sound ended inside the first loop, k already equals length and nothing runs.
    for (size_t i = 0; k < length; i = (i + 1) % n, ++k) out[i] += render(k);  // the tail, rarely more than once round
}

} // namespace

// invRate_ is computed from the clamped rate_, so rate_ has to be declared before it in the class.
SoundSynth::SoundSynth(int sampleRate)
    : rate_(std::clamp(sampleRate, 8000, 192000)), invRate_(1.0 / static_cast<double>(rate_)) {}

// The run-in given to filterPeriodic(), 4410 samples at 44100 Hz, so that a filter's starting
// transient is not left at the loop's join.
size_t SoundSynth::warmUp() const { return samplesFor(0.1f); }

size_t SoundSynth::samplesFor(float seconds) const {
    // A negative time counts as zero and the result is at least 1, so a sound is never empty. At
    // 44100 Hz, 0.003 s is 132.3 and gives 132.
    return static_cast<size_t>(std::max(1L, std::lround(static_cast<double>(std::max(seconds, 0.0f)) * rate_)));
}

// The type of the design picks the frameCount() and render() overloads, so a new kind of sound
// needs one of each.
template <class Design>
ClipPtr SoundSynth::deferred(std::string name, const Design& d) const {
    // The generator holds copies: the clip may outlive this synth and the caller's design.
    auto generate = [synth = *this, d] { return synth.render(d); };
    ClipResult made = AudioClip::fromGenerator(std::move(name), 1, rate_, frameCount(d), std::move(generate));
    // A refused clip comes back as nullptr, which SoundBank::add() ignores.
    return made.ok() ? made.value() : nullptr;
}

ClipPtr SoundSynth::engineLoop(std::string name, const EngineLoopDesign& d) const { return deferred(std::move(name), d); }
ClipPtr SoundSynth::noiseLoop(std::string name, const NoiseLoopDesign& d) const { return deferred(std::move(name), d); }
ClipPtr SoundSynth::squealLoop(std::string name, const SquealDesign& d) const { return deferred(std::move(name), d); }
ClipPtr SoundSynth::sirenLoop(std::string name, const SirenDesign& d) const { return deferred(std::move(name), d); }
ClipPtr SoundSynth::click(std::string name, const ClickDesign& d) const { return deferred(std::move(name), d); }
ClipPtr SoundSynth::tone(std::string name, const ToneDesign& d) const { return deferred(std::move(name), d); }
ClipPtr SoundSynth::crash(std::string name, const CrashDesign& d) const { return deferred(std::move(name), d); }
ClipPtr SoundSynth::chime(std::string name, const ChimeDesign& d) const { return deferred(std::move(name), d); }
ClipPtr SoundSynth::music(std::string name, const MusicDesign& d) const { return deferred(std::move(name), d); }

size_t SoundSynth::enginePeriod(const EngineLoopDesign& d) const {
    // The period is a whole number of samples so that each pulse starts exactly on one: 130 Hz at
    // 44100 is 339.2 samples and becomes 339. The floors of 1 Hz and 2 samples keep the division
    // and the period usable for odd designs.
    return static_cast<size_t>(std::max(2L, std::lround(rate_ / std::max(d.firingHz, 1.0f))));
}

// The rate really heard after that rounding, 130.09 Hz for the 130 Hz asked for above.
double SoundSynth::firingHz(const EngineLoopDesign& d) const {
    return static_cast<double>(rate_) / static_cast<double>(enginePeriod(d));
}

// Below 30 bpm the tempo is held at 30, so a beat lasts at most two seconds; 120 bpm gives 0.5.
double SoundSynth::musicBeat(const MusicDesign& d) const { return 60.0 / std::max(d.bpm, 30.0f); }

size_t SoundSynth::frameCount(const EngineLoopDesign& d) const {
    return enginePeriod(d) * static_cast<size_t>(std::max(d.firings, 1));
}
size_t SoundSynth::frameCount(const NoiseLoopDesign& d) const { return samplesFor(d.seconds); }
size_t SoundSynth::frameCount(const SquealDesign& d) const { return samplesFor(d.seconds); }
size_t SoundSynth::frameCount(const SirenDesign& d) const { return samplesFor(d.seconds); }
size_t SoundSynth::frameCount(const ClickDesign& d) const { return samplesFor(d.seconds); }
size_t SoundSynth::frameCount(const ToneDesign& d) const { return samplesFor(d.seconds); }
size_t SoundSynth::frameCount(const CrashDesign& d) const { return samplesFor(d.seconds); }
size_t SoundSynth::frameCount(const ChimeDesign& d) const { return samplesFor(d.seconds); }
size_t SoundSynth::frameCount(const MusicDesign& d) const {
    const size_t bars = std::max<size_t>(d.chords.size(), 1);  // four beats each
    // Four chords at 120 bpm make 0.5 * 4 * 4 = 8 seconds. A design with no chords still gets one
    // bar, which render() leaves silent.
    return samplesFor(static_cast<float>(musicBeat(d) * 4.0 * static_cast<double>(bars)));
}

std::vector<float> SoundSynth::render(const EngineLoopDesign& d) const {
    const size_t n = frameCount(d);
    const size_t period = enginePeriod(d);
    // Divides without remainder, because frameCount() is a whole number of periods.
    const size_t firings = n / period;
    Noise rng(d.seed);

    // One pulse, sampled once: ring at the exhaust resonance over a slower pressure bump.
    std::vector<float> pulse(period);
    std::vector<float> gate(period);
    for (size_t k = 0; k < period; ++k) {
        const double t = static_cast<double>(k) * invRate_;
        const double ring = std::exp(-t / d.pulseDecay) * std::sin(kTwoPi * d.exhaustHz * t);
        const double bump = std::exp(-t / (3.0 * d.pulseDecay));
        // The ring dies with pulseDecay and the bump three times as slowly. The body is one full
        // sine per period, so it joins up from pulse to pulse.
        pulse[k] = static_cast<float>(ring + d.thump * bump + d.body * std::sin(kTwoPi * static_cast<double>(k) / static_cast<double>(period)));
        gate[k] = static_cast<float>(std::exp(-t / (2.0 * d.pulseDecay)));
    }

    std::vector<float> out(n);
    for (size_t f = 0; f < firings; ++f) {
        // One strength is drawn per firing while the noise is drawn per sample, so the pulses
        // within a loop differ from each other and the pattern repeats only once per loop.
        const float strength = 1.0f + d.unevenness * rng.bipolar();
        for (size_t k = 0; k < period; ++k)
            out[f * period + k] = strength * pulse[k] + d.noise * gate[k] * rng.bipolar();
    }
    Biquad muffler(Biquad::Kind::LowPass, d.toneHz, d.toneQ, rate_);
    synth::filterPeriodic(out, muffler, warmUp());
    synth::removeMean(out);
    // With a period of 339, old sample 169 becomes the first and the next onset comes 170 samples
    // later. Filtering is done by then, and normalise() comes last because the filter and the mean
    // removal both change the peak.
    rotate(out, period / 2);
    synth::normalise(out, d.peak);
    return out;
}

std::vector<float> SoundSynth::render(const NoiseLoopDesign& d) const {
    const size_t n = frameCount(d);
    const double seconds = static_cast<double>(n) * invRate_;
    Noise rng(d.seed);
    std::vector<float> out(n, 0.0f);

    // Zero stands for no sway, and the filter then keeps the tuning it was built with.
    const double swayHz = d.swayHz > 0 ? synth::wholeCycles(d.swayHz, seconds) : 0.0;
    for (const NoiseBand& b : d.bands) {
        std::vector<float> band = whiteNoise(n, rng);
        Biquad filter(toBiquad(b.kind), b.hz, b.q, rate_);
        constexpr size_t kRetune = 32;  // samples between coefficient updates of a swaying band
        // `first` is where data[0] lies in the loop. The sway is worked out from that place and
        // not from a running count, so a stretch gets the same tuning whenever filterPeriodic()
        // passes over it.
        auto run = [&](size_t first, float* data, size_t count) {
            for (size_t at = 0; at < count; at += kRetune) {
                if (swayHz > 0) {
                    const double sway = 1.0 + d.swayDepth * sineCycles(swayHz * static_cast<double>(first + at) * invRate_);
                    filter.set(toBiquad(b.kind), b.hz * sway, b.q, rate_);
                }
                // The last piece may be shorter than 32 samples. At 44100 Hz a full piece is about
                // 0.7 ms, short enough for the retuning to sound smooth.
                filter.processBlock(data + at, std::min(kRetune, count - at));
            }
        };
        synth::filterPeriodic(band, run, warmUp());
        for (size_t i = 0; i < n; ++i) out[i] += b.gain * band[i];
    }
    if (d.humGain > 0) {
        const double hum = synth::wholeCycles(d.humHz, seconds);
        // Added before the bed is normalised, so humGain is relative to the bands' gains and not
        // to the final peak.
        for (size_t i = 0; i < n; ++i) out[i] += d.humGain * sineCycles(hum * static_cast<double>(i) * invRate_);
    }
    // Grains are normalised against the bed, so the design's gains mean the same whatever the band mix.
    synth::normalise(out, 1.0f);
    const auto grains = static_cast<size_t>(std::lround(d.grainsPerSecond * seconds));
    // Grains that start near the end carry on at the beginning, so the join cuts none of them off.
    addGrains(out, grains, samplesFor(d.grainSeconds), d.grainHz, d.grainGain, rate_, rng, true);
    if (d.pulseDepth > 0) {
        // The gain swings between 1 - pulseDepth and 1: a depth of 0.6 gives 0.4 at the sine's top
        // and 1 at its bottom.
        const double pulse = synth::wholeCycles(d.pulseHz, seconds);
        for (size_t i = 0; i < n; ++i)
            out[i] *= 1.0f - d.pulseDepth * 0.5f * (1.0f + sineCycles(pulse * static_cast<double>(i) * invRate_));
    }
    // Low-passed noise is full of sub-audio drift that only eats headroom.
    Biquad drift(Biquad::Kind::HighPass, 35.0, 0.7, rate_);
    // Runs after the grains and the pulsing so that it cleans the whole sum. The peak is set after
    // it, since the filter changes the level.
    synth::filterPeriodic(out, drift, warmUp());
    synth::removeMean(out);
    synth::normalise(out, d.peak);
    return out;
}

std::vector<float> SoundSynth::render(const SquealDesign& d) const {
    const size_t n = frameCount(d);
    const double seconds = static_cast<double>(n) * invRate_;
    const double hz = synth::wholeCycles(d.hz, seconds);
    const double vibrato = synth::wholeCycles(d.vibratoHz, seconds);
    const double wobble = synth::wholeCycles(d.wobbleHz, seconds);
    // Phase of a vibrato is hz·t + (depth / vibrato)·sin(2π·vibrato·t) / 2π cycles: whole
    // cycles of both make the loop close.
    const double depthCycles = d.vibratoDepthHz / (kTwoPi * vibrato);
    Noise rng(d.seed);
    std::vector<float> hiss = whiteNoise(n, rng);
    Biquad band(Biquad::Kind::BandPass, d.noiseHz, 1.2, rate_);
    synth::filterPeriodic(hiss, band, warmUp());

    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * invRate_;
        const double phase = hz * t + depthCycles * sineCycles(vibrato * t);
        // The second harmonic doubles the whole phase, vibrato included, so it stays in tune with
        // the first and closes the loop with it.
        const float tone = sineCycles(phase) + d.harmonic * sineCycles(2.0 * phase);
        const float level = 1.0f - d.wobbleDepth * 0.5f * (1.0f + sineCycles(wobble * t));
        // The wobble acts on the tone alone; the hiss keeps its level.
        out[i] = level * tone + d.noiseGain * 3.0f * hiss[i];
    }
    synth::normalise(out, d.peak);
    return out;
}

std::vector<float> SoundSynth::render(const SirenDesign& d) const {
    const size_t n = frameCount(d);
    const double seconds = static_cast<double>(n) * invRate_;
    const double sweep = synth::wholeCycles(d.sweepHz, seconds);
    auto sweepShape = [&](double t) {  // 0 ... 1
        // The fraction of the current sweep. Yelp is a triangle, with 0.5 at u = 0.25, 1 at 0.5
        // and 0.5 again at 0.75. The other shape is a raised cosine: the quarter-cycle shift makes
        // it 0 at u = 0 and 1 at u = 0.5, with smooth turns.
        const double u = sweep * t - std::floor(sweep * t);
        if (d.sweep == SirenDesign::Sweep::Yelp) return u < 0.5 ? 2 * u : 2 - 2 * u;
        return 0.5 - 0.5 * static_cast<double>(sineCycles(u + 0.25));
    };
    // Integrate the frequency, then scale it so the loop holds a whole number of cycles.
    std::vector<double> phase(n);
    double acc = 0;
    // Each phase is stored before its step is added, so the first is 0 and acc ends as the phase
    // of sample n, the one that coincides with sample 0 on the next turn.
    for (size_t i = 0; i < n; ++i) {
        phase[i] = acc;
        acc += (d.lowHz + (d.highHz - d.lowHz) * sweepShape(static_cast<double>(i) * invRate_)) * invRate_;
    }
    // If acc ends at 1234.4 cycles, every phase is scaled by 1234 / 1234.4, a pitch change too
    // small to hear. At least one cycle is kept, and the multiples by 3 and 5 below stay whole as
    // well.
    const double fit = std::max(1.0, std::round(acc)) / acc;
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i) {
        const double p = phase[i] * fit;
        // The first three terms of a square wave, which give the horn its hard edge before the
        // low-pass rounds it.
        out[i] = sineCycles(p) + sineCycles(3 * p) / 3.0f + sineCycles(5 * p) / 5.0f;
    }
    Biquad horn(Biquad::Kind::LowPass, d.toneHz, 0.9, rate_);
    synth::filterPeriodic(out, horn, warmUp());
    synth::normalise(out, d.peak);
    return out;
}

std::vector<float> SoundSynth::render(const ClickDesign& d) const {
    const size_t n = frameCount(d);
    Noise rng(d.seed);
    Biquad snap(Biquad::Kind::BandPass, d.snapHz, 1.5, rate_);
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * invRate_;
        // A click is a sum of decaying parts that all start at t = 0: this tick, a filtered noise
        // snap and, when their frequencies are above zero, a clunk and a ring.
        double s = std::exp(-t / d.tickDecay) * std::sin(kTwoPi * d.tickHz * t);
        s += d.snapGain * std::exp(-t / d.snapDecay) * snap.process(rng.bipolar()) * 3.0;
        if (d.clunkHz > 0) s += d.clunkGain * std::exp(-t / d.clunkDecay) * std::sin(kTwoPi * d.clunkHz * t);
        if (d.ringHz > 0) {
            // A struck bar's partials: the higher, the sooner they die.
            const double ring = d.ringGain * std::exp(-t / d.ringDecay);
            // `ring` already carries one factor of exp(-t / ringDecay), so the three partials die
            // at one, two and three times that rate. The ratios 2.76 and 5.40 are those of a bar
            // free at both ends.
            s += ring * (std::sin(kTwoPi * d.ringHz * t) + 0.6 * std::exp(-t / d.ringDecay) * std::sin(kTwoPi * 2.76 * d.ringHz * t) +
                         0.3 * std::exp(-2.0 * t / d.ringDecay) * std::sin(kTwoPi * 5.40 * d.ringHz * t));
        }
        out[i] = static_cast<float>(s);
    }
    // Pops: the first a little after the knock, the rest spread out and fading.
    Biquad popTone(Biquad::Kind::LowPass, d.popHz, 0.9, rate_);
    for (int p = 0; p < d.pops; ++p) {
        // Runs from 0 for the first pop to 1 for the last, and a lone pop gets 0 instead of a
        // division by zero. Three pops have shares 0, 0.5 and 1, and so 1, 0.725 and 0.45 of
        // popGain.
        const double share = d.pops > 1 ? static_cast<double>(p) / (d.pops - 1) : 0.0;
        // The random factor multiplies the share, so the first pop always falls at 12 ms and later
        // ones stray further.
        const double at = 0.012 + d.popSpread * share * (0.75 + 0.5 * rng.unit());
        const double gain = d.popGain * (1.0 - 0.55 * share);
        const auto start = static_cast<size_t>(at * rate_);
        // The floor of 0.1 ms keeps a popDecay of zero from dividing by zero.
        const double fall = std::exp(-1.0 / (std::max(static_cast<double>(d.popDecay), 1e-4) * rate_));
        double env = 1.0;
        // Stops at a thousandth of the starting level, about 6.9 decay times, or at the end of the
        // clip; a pop that would start past the end adds nothing.
        for (size_t i = start; i < n && env > 1e-3; ++i, env *= fall)
            out[i] += static_cast<float>(gain * env * popTone.process(rng.bipolar()) * 4.0);
    }
    // The noise starts at full strength, so a fade-in of 0.3 ms takes the step off the first
    // sample while keeping the attack sharp. The last quarter fades to the end.
    synth::fadeEdges(out, samplesFor(0.0003f), n / 4);
    synth::normalise(out, d.peak);
    return out;
}

std::vector<float> SoundSynth::render(const ToneDesign& d) const {
    const size_t n = frameCount(d);
    std::vector<float> out(n);
    const double edge = d.edge;
    for (size_t i = 0; i < n; ++i) {
        // The pitch is used as given, not fitted to whole cycles, because a tone does not loop and
        // the fades below close its ends.
        const double cycles = d.hz * static_cast<double>(i) * invRate_;
        // An edge of 0 leaves a pure sine; an edge of 1 adds the third harmonic at 1/3 and the
        // fifth at 1/15.
        out[i] = static_cast<float>(sineCycles(cycles) + edge * sineCycles(3.0 * cycles) / 3.0 +
                                    edge / 3.0 * sineCycles(5.0 * cycles) / 5.0);
    }
    synth::fadeEdges(out, samplesFor(d.attack), samplesFor(d.release));
    synth::normalise(out, d.peak);
    return out;
}

std::vector<float> SoundSynth::render(const CrashDesign& d) const {
    const size_t n = frameCount(d);
    Noise rng(d.seed);
    std::vector<float> out(n, 0.0f);
    // Envelopes fall by a constant factor per sample: exp() once per sound, not per sample.
    auto perSample = [&](double decaySeconds) { return std::exp(-1.0 / (decaySeconds * rate_)); };
    // The thump: a sine whose pitch falls as the bike's body settles, over a burst of low noise.
    Biquad low(Biquad::Kind::LowPass, d.noiseHz, 0.8, rate_);
    const double glideFall = perSample(0.08), thumpFall = perSample(d.thumpDecay), noiseFall = perSample(d.noiseDecay);
    double phase = 0, glide = 1, thumpEnv = 1, noiseEnv = 1;
    for (size_t i = 0; i < n; ++i) {
        // The phase is summed step by step because the pitch moves: multiplying the current pitch
        // by the time would make the phase jump. Falling from 120 to 40 Hz, the pitch is near 69
        // Hz after 0.08 s, with e^-1 of the gap left.
        phase += (d.thumpEndHz + (d.thumpStartHz - d.thumpEndHz) * glide) * invRate_;
        out[i] = static_cast<float>(thumpEnv * sineCycles(phase) + d.noiseGain * noiseEnv * low.process(rng.bipolar()) * 2.0);
        glide *= glideFall;
        thumpEnv *= thumpFall;
        noiseEnv *= noiseFall;
    }
    // Metal clatter: inharmonic partials struck a little after the impact, each ringing briefly.
    constexpr double kPartials[] = {523.0, 1187.0, 1791.0, 2650.0, 3413.0};
    for (double hz : kPartials) {
        const auto start = static_cast<size_t>(rng.unit() * 0.15f * static_cast<float>(rate_));
        const double decay = 0.06 + 0.14 * rng.unit();
        // Six decay times take a partial down to about 0.25 %. In a clip shorter than the random
        // start, `end` lies before `start` and the partial is skipped.
        const size_t end = std::min(n, start + static_cast<size_t>(6 * decay * rate_));
        const double fall = perSample(decay);
        double env = d.metalGain;
        for (size_t i = start; i < end; ++i, env *= fall)
            out[i] += static_cast<float>(env * sineCycles(hz * static_cast<double>(i - start) * invRate_));
    }
    // Debris: crackles thinning out over the first 0.6 s.
    std::vector<float> debris(n, 0.0f);
    // The crackles go into a buffer of their own, spread evenly over the clip, so that the falling
    // envelope below can thin them without touching the thump and clatter. They do not wrap, since
    // a crash is not a loop.
    addGrains(debris, 40, samplesFor(0.003f), 3000.0f, d.debrisGain, rate_, rng, false);
    const double debrisFall = perSample(0.25);
    double debrisEnv = 1;
    for (size_t i = 0; i < n; ++i, debrisEnv *= debrisFall) out[i] += static_cast<float>(debris[i] * debrisEnv);
    synth::fadeEdges(out, samplesFor(0.001f), n / 5);
    synth::normalise(out, d.peak);
    return out;
}

std::vector<float> SoundSynth::render(const ChimeDesign& d) const {
    const size_t n = frameCount(d);
    std::vector<float> out(n, 0.0f);
    struct Partial {
        double ratio;
        double gain;
    };
    // A touch of the inharmonic 4.2 gives it the bell's shimmer without sounding off-key.
    constexpr Partial kPartials[] = {{1.0, 1.0}, {2.0, 0.35}, {3.0, 0.12}, {4.2, 0.06}};
    for (size_t note = 0; note < d.notesHz.size(); ++note) {
        // Every note rings on to the end of the clip, so later notes sound over the earlier ones.
        // samplesFor() never gives 0, so the first note starts at sample 1.
        const size_t start = samplesFor(d.noteGap * static_cast<float>(note));
        for (const Partial& p : kPartials) {
            const double hz = d.notesHz[note] * p.ratio;
            // The decay is divided by the ratio: the partial at 3.0 dies three times as fast as
            // the fundamental, which leaves a purer tone as the note fades.
            const double fall = std::exp(-p.ratio / (d.decay * rate_));
            const double attackSamples = 0.002 * rate_;
            double env = p.gain;
            for (size_t i = start; i < n; ++i, env *= fall) {
                const double k = static_cast<double>(i - start);
                // A straight rise over 2 ms, about 88 samples at 44100 Hz, softens the strike of
                // each note.
                const double attack = std::min(1.0, k / attackSamples);
                out[i] += static_cast<float>(attack * env * sineCycles(hz * k * invRate_));
            }
        }
    }
    // No fade-in is asked for, as each note has its own attack. The end needs one because notes
    // may still be ringing there.
    synth::fadeEdges(out, 0, samplesFor(0.05f));
    synth::normalise(out, d.peak);
    return out;
}

std::vector<float> SoundSynth::render(const MusicDesign& d) const {
    const double beat = musicBeat(d);
    const size_t n = frameCount(d);
    const double sixteenth = beat / 4.0;
    // Unlike samplesFor() this may give 0, which is right for a position: the first bar starts at
    // sample 0.
    auto at = [&](double seconds) { return static_cast<size_t>(std::lround(seconds * rate_)); };
    auto fall = [&](double decaySeconds) { return std::exp(-1.0 / (decaySeconds * rate_)); };
    Noise rng(d.seed);
    std::vector<float> out(n, 0.0f);

    for (size_t bar = 0; bar < d.chords.size(); ++bar) {
        const auto& chord = d.chords[bar];
        const double barStart = static_cast<double>(bar) * 4.0 * beat;
        for (int b = 0; b < 4; ++b) {
            // Kick on the beat: a sine dropping from 150 to 50 Hz.
            double phase = 0, env = d.kick, glide = 1;
            const double envFall = fall(0.12), glideFall = fall(0.03);
            // The callback keeps its phase and envelope in the variables above, made anew for each
            // beat. A kick that runs past the end of the loop finishes at its beginning, as it
            // will be heard on the next turn.
            addWrapped(out, at(barStart + b * beat), at(0.3), [&](size_t) {
                phase += (50.0 + 100.0 * glide) * invRate_;
                glide *= glideFall;
                const double v = env * sineCycles(phase);
                env *= envFall;
                return static_cast<float>(v);
            });
            // Hat on the off-beat: differentiated noise is bright enough for a hat.
            float last = 0;
            double hatEnv = d.hat;
            const double hatFall = fall(0.015);
            addWrapped(out, at(barStart + (b + 0.5) * beat), at(0.06), [&](size_t) {
                const float x = rng.bipolar();
                // The difference of neighbouring samples weakens slow changes and keeps fast ones,
                // which works as a simple high-pass.
                const double v = hatEnv * (x - last);
                last = x;
                hatEnv *= hatFall;
                return static_cast<float>(v);
            });
        }
        // Bass in eighths, arpeggio in sixteenths over the chord an octave up.
        const double root = chord[0] / 4.0;
        // The root is the chord's first note two octaves down, 55 Hz for a 220 Hz note. Each
        // eighth gets a new envelope and oscillator, and its 0.25 s may overlap the next one.
        for (int e = 0; e < 8; ++e) {
            double env = d.bass;
            const double f = fall(0.12);
            synth::Phasor osc(root, rate_);
            addWrapped(out, at(barStart + e * beat / 2), at(0.25), [&](size_t) {
                const double v = env * (osc.sin() + 0.5 * osc.sin2() + 0.25 * osc.sin3());
                env *= f;
                osc.step();
                return static_cast<float>(v);
            });
        }
        // Goes up and down the chord's three notes, so a chord must have at least three.
        constexpr int kPattern[] = {0, 1, 2, 1};
        for (int s16 = 0; s16 < 16; ++s16) {
            // The first half of the bar plays an octave above the chord and the second half two
            // octaves above: a 220 Hz note sounds at 440 and then at 880.
            const double hz = 2.0 * chord[static_cast<size_t>(kPattern[s16 % 4])] * (s16 >= 8 ? 2.0 : 1.0);
            double env = d.arp;
            const double f = fall(0.05);
            synth::Phasor osc(hz, rate_);
            addWrapped(out, at(barStart + s16 * sixteenth), at(0.15), [&](size_t) {
                const double v = env * (osc.sin() + osc.sin3() / 3.0);
                env *= f;
                osc.step();
                return static_cast<float>(v);
            });
        }
        // Pad: the chord held for the bar, swelling in and overlapping into the next bar.
        const size_t padLength = at(4.0 * beat + 0.2);
        // The pad is 0.2 s longer than the bar and its ramps last 0.2 s each, so one bar's fall
        // lies exactly over the next bar's rise and the two gains add up to 1. The last bar's fall
        // wraps onto the first bar.
        const double perSample = 1.0 / (0.2 * rate_);
        synth::Phasor a(chord[0], rate_), b(chord[1], rate_), c(chord[2], rate_);
        addWrapped(out, at(barStart), padLength, [&](size_t k) {
            // The smaller distance to either end makes both ramps, and the cap at 1 below holds
            // the level between them.
            const double ramp = std::min(static_cast<double>(k), static_cast<double>(padLength - k)) * perSample;
            const double v = d.pad * std::min(1.0, ramp) *
                             (a.sin() + b.sin() + c.sin() + 0.3 * (a.sin2() + b.sin2() + c.sin2()));
            a.step();
            b.step();
            c.step();
            return static_cast<float>(v);
        });
    }
    // Start half a sixteenth before the first downbeat, so the join falls between notes.
    rotate(out, n - at(sixteenth / 2));
    // The level is set last, when all voices are in, because how high they pile up depends on the
    // chords and gains.
    synth::removeMean(out);
    synth::normalise(out, d.peak);
    return out;
}

} // namespace skid
