#include "frontend/Splash_Script.h"

#include <algorithm>

#include "frontend/Info_Prompter.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/UiScreenAnimation.h"

namespace skid {

namespace {

void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

} // namespace

void Splash_Script::onCreated() { findHolder(); }

void Splash_Script::findHolder() {
    // The surviving holder: the first object of that name, made on the first load of the run.
    if (GameObject* o = engine().find("Info_Prompter")) theIp = o->getComponent<Info_Prompter>();
}

void Splash_Script::showMainPage() {
    show(normalCanvas, true);
    show(thisCanvas, false);
    show(stage, false);
}

bool Splash_Script::introEnded() {
    // Without an intro there is nothing to wait for.
    if (theSplashAnime && theSplashAnime->current() != "End") return false;
    if (!calledOnce) {
        if (bikeRaceSound) bikeRaceSound->play();
        calledOnce = true;
    }
    return true;
}

void Splash_Script::update() {
    if (!theIp) findHolder();
    // 1. After the first press of play: the main page at once.
    if (theIp && theIp->LoadOnlyMainPage) {
        showMainPage();
        if (bgSound) bgSound->play();
        if (AudioSystem* audio = engine().system<AudioSystem>()) audio->listener().setVolume(1.0f);
        return;
    }
    // 2. Nothing moves until the intro has ended.
    if (!introEnded()) return;
    spin(engine().time().frameDelta);
    const Input* in = engine().system<Input>();
    if (in && tapToStart && tapToStart->activeSelf() && (in->keyPressed(Key::Return) || in->keyPressed(Key::KeypadEnter) ||
                                                         in->keyPressed(Key::Space)))
        TapToStart();
}

void Splash_Script::spin(float dt) {
    // 3. Three seconds of spin-up, then down at 40 per second.
    if (theTimer > 0.0f) {
        theTimer -= dt;
    } else {
        theTimer = 0.0f;
        rotSpeed = std::max(0.0f, approach(rotSpeed, 0.0f, kSpinDownPerSecond * dt));
    }
    // 4 to 7. Dust, engine pitch and the wheel all follow the spin.
    if (theDust) {
        show(&theDust->gameObject(), true);
        theDust->rate = rotSpeed;
    }
    if (bikeRaceSound) bikeRaceSound->setPitch(rotSpeed / 50.0f);
    if (theO) {
        Transform& wheel = theO->transform();
        wheel.setRotation(euler(wheel.eulerAngles() + Vec3(0.0f, 0.0f, rotSpeed * dt * -kDegreesPerSpin)));
    }
    // 8. Up while the timer runs; the prompt and the music once the wheel has all but stopped.
    if (rotSpeed < kTopSpin && theTimer > 0.0f) {
        rotSpeed = std::min(kTopSpin, rotSpeed + kSpinUpPerSecond * dt);
    } else if (rotSpeed < kPromptBelow && theTimer <= 0.0f && tapToStart && !tapToStart->activeSelf()) {
        show(tapToStart, true);
        if (bgSound) bgSound->play();
    }
}

void Splash_Script::TapToStart() {
    if (bikeRaceSound) bikeRaceSound->stop();
    showMainPage();
}

} // namespace skid
