#pragma once
// Which of the menu's screens is up, and what follows from it: the splash shows the wheel's
// own camera, the main page its camera tour, the garage and level selection the garage's
// camera; the main page's buttons hide while the garage or level selection covers them (the
// garage screen is mostly see-through, for the bike) and come back as the garage closes.
// The screens themselves are opened and closed by their own managers; this only looks.
#include "platform/core/Component.h"

namespace skid {

class GameObject;
class UiScreenAnimation;

class MenuScreens : public Component {
public:
    enum class Screen { Splash, MainPage, Garage };

    GameObject* splash = nullptr;          // the splash canvas
    GameObject* mainPage = nullptr;        // the main page's buttons (under its canvas)
    GameObject* garage = nullptr;          // the garage screen
    UiScreenAnimation* garageAnime = nullptr;
    GameObject* levels = nullptr;          // level selection
    GameObject* splashCamera = nullptr;
    GameObject* mainPageCamera = nullptr;
    GameObject* garageCamera = nullptr;

    Screen screen() const;

protected:
    void onStart() override { lateUpdate(); }
    void lateUpdate() override;
};

} // namespace skid
