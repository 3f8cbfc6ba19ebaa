#pragma once
// The splash canvas over the wheel's stage: the game's name, which the intro brings in, and
// the tap-to-start prompt at the bottom (hidden until the wheel has spun down), whose button
// covers the whole screen so a tap anywhere starts. Only the widgets: the menu scene hands
// them to Splash_Script.
namespace skid {

class Engine;
class GameObject;
class UiButton;
class UiScreenAnimation;

struct SplashScreenWidgets {
    GameObject* canvas = nullptr;
    UiScreenAnimation* intro = nullptr;  // "Intro", then "End"
    GameObject* tapToStart = nullptr;
    UiButton* tap = nullptr;
};

class SplashScreenLayout {
public:
    static SplashScreenWidgets build(Engine& e);
};

} // namespace skid
