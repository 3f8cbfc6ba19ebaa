/*
 * Builds the whole sound set from design values with the bank's own synth, so no clip is read from
 * a file here. The surface table must be filled before the call, because each of its surfaces adds
 * two clips. The last argument of add is true for the skid, roll and music loops and false for the
 * one-shot sounds.
 */
#include "content/GameSounds.h"

#include "content/SurfaceTable.h"
#include "platform/audio/SoundBank.h"
#include "vehicle/BikeSoundDesigns.h"

namespace skid {

void GameSounds::addTo(SoundBank& bank, const SurfaceTable& surfaces) {
    BikeSoundDesigns::addTo(bank);
    const SoundSynth& synth = bank.synth();
    for (const SurfaceType& s : surfaces.surfaces) {
        bank.add(s.skid.make(synth, SurfaceTable::skidClip(s.name)), true);
        bank.add(s.roll.make(synth, SurfaceTable::rollClip(s.name)), true);
    }

    bank.add(synth.chime("checkpoint", ChimeDesign{}), false);
    // The start lights' beeps: three short As, then the A an octave up, held.
    bank.add(synth.tone("countdown_beep", ToneDesign{.hz = 880.0f, .seconds = 0.16f}), false);
    bank.add(synth.tone("countdown_go", ToneDesign{.hz = 1760.0f, .seconds = 0.5f, .release = 0.12f}), false);
    // A rising major arpeggio, rung out.
    ChimeDesign sting;
    sting.seconds = 1.8f;
    // The fourth note is twice the first (2 x 523.25 = 1046.5 Hz), so the run closes on the
    // octave.
    sting.notesHz = {523.25f, 659.26f, 783.99f, 1046.5f};
    sting.noteGap = 0.09f;
    sting.decay = 0.6f;
    bank.add(synth.chime("finish_sting", sting), false);
    ClickDesign ui;
    ui.seconds = 0.04f;
    ui.tickHz = 1800;
    ui.tickDecay = 0.005f;
    ui.snapGain = 0.15f;
    ui.peak = 0.6f;
    ui.seed = 7;
    bank.add(synth.click("ui_click", ui), false);
    bank.add(synth.music("menu_music", MusicDesign{}), true);
}

} // namespace skid
