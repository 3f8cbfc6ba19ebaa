#include "frontend/MenuScreens.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiScreenAnimation.h"

namespace skid {

namespace {

bool shown(const GameObject* o) { return o && o->activeInHierarchy(); }

void setShown(GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}

} // namespace

MenuScreens::Screen MenuScreens::screen() const {
    if (shown(splash)) return Screen::Splash;
    // A garage on its way out already lets the main page back.
    const bool closing = garageAnime && garageAnime->playing() && garageAnime->current() == "Menu_Garage_Closing";
    if ((shown(garage) && !closing) || shown(levels)) return Screen::Garage;
    return Screen::MainPage;
}

void MenuScreens::lateUpdate() {
    const Screen s = screen();
    setShown(mainPage, s == Screen::MainPage);
    // The one camera of the screen that is up; the others wait where they are.
    setShown(splashCamera, s == Screen::Splash);
    setShown(mainPageCamera, s == Screen::MainPage);
    setShown(garageCamera, s == Screen::Garage);
}

} // namespace skid
