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
