#pragma once
// The splash on the first visit of the menu in a run: the intro plays; once it reaches its
// state "End" a bike wheel spins up for three seconds with a rising engine sound and thrown
// dust, spins down, and a tap-to-start prompt leads to the main page. Once play has been
// pressed on the main page (Info_Prompter.LoadOnlyMainPage), every later load of the menu
// skips the splash and opens the main page with its music at once.
//
// The spin-up is 60 units of rotSpeed per second of game time, up to 100 (engine pitch 2):
// one unit per frame at 60 frames per second, whatever the frame rate really is.
#include "platform/core/Component.h"

namespace skid {

class AudioSource;
class GameObject;
class Info_Prompter;
class ParticleSystem;
class UiScreenAnimation;

class Splash_Script : public Component {
public:
    static constexpr float kTopSpin = 100.0f;
    static constexpr float kSpinUpPerSecond = 60.0f;
    static constexpr float kSpinDownPerSecond = 40.0f;
    static constexpr float kDegreesPerSpin = 40.0f;  // wheel degrees per second per unit of rotSpeed
    static constexpr float kPromptBelow = 10.0f;     // the prompt shows once the spin falls below this

    GameObject* theO = nullptr;               // the wheel
    ParticleSystem* theDust = nullptr;
    UiScreenAnimation* theSplashAnime = nullptr;  // the intro; its last state is "End"
    bool calledOnce = false;                  // the intro has ended and the engine sound started
    float rotSpeed = 1.0f;
    float theTimer = 3.0f;                    // s of spin-up left
    GameObject* normalCanvas = nullptr;       // the main page
    GameObject* thisCanvas = nullptr;         // the splash canvas
    Info_Prompter* theIp = nullptr;
    AudioSource* bgSound = nullptr;           // the menu music
    AudioSource* bikeRaceSound = nullptr;     // the splash's engine
    GameObject* tapToStart = nullptr;

    // ---- This game's additions
    GameObject* stage = nullptr;  // the 3D set of the wheel with its camera, hidden with the canvas

    // Bound to the prompt (Enter and Space stand for a tap while it is shown).
    void TapToStart();

protected:
    void onCreated() override;
    void update() override;

private:
    void findHolder();
    void showMainPage();
    bool introEnded();
    void spin(float dt);
};

} // namespace skid
