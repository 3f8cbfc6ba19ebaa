#pragma once
// How the riding screen's touch buttons and key hints come and go, as the designer sets it in
// assets/data/effects.json. A desktop player rides on the keyboard, and the buttons would
// cover the road's lower corners: they wait for the first finger, and key hints stand in at
// the start of a ride.

namespace skid {

enum class TouchButtonsShow {
    OnceTouched,  // hidden, with key hints, until a finger touches the screen
    Always,       // shown from the start (a phone), no key hints
};

struct TouchButtonsLook {
    TouchButtonsShow show = TouchButtonsShow::OnceTouched;
    float idleSeconds = 4.0f;     // untouched this long, the buttons fade ...
    float idleAlpha = 0.3f;       // ... to this, still findable
    float fadeSeconds = 0.4f;     // from hidden to shown, shown to faded, and back
    float hintSeconds = 6.0f;     // the key hints stay this long from the start of a ride ...
    float hintFadeSeconds = 1.0f; // ... and fade out over this
};

} // namespace skid
