#pragma once
// The game's sound set, made once at start-up into the bank every scene plays from: the
// bike's own sounds, each road surface's skid and rolling loops from the surface table
// (skid_<surface>, roll_<surface>), and the rest:
//   checkpoint       chime of a checkpoint or the finish
//   countdown_beep   each of the countdown's 3, 2 and 1
//   countdown_go     its "GO!"
//   finish_sting     a short fanfare for the end of a race
//   ui_click         a button
//   menu_music       the menu's music loop
namespace skid {

class SoundBank;
class SurfaceTable;

class GameSounds {
public:
    static void addTo(SoundBank& bank, const SurfaceTable& surfaces);
};

} // namespace skid
