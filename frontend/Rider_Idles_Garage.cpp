/*
 * Draws one random idle per rest. update() compares the animator's state name with the rest state,
 * and calledOnce holds back further draws until another state has been seen. The two forced
 * methods drive the same state and parameter by hand.
 */
#include "frontend/Rider_Idles_Garage.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace skid {

void Rider_Idles_Garage::onCreated() {
    // The same seed repeats the same sequence of idles.
    random_.seed(seed);
    if (!thisAnima) thisAnima = gameObject().getComponentInChildren<Animator>(true);
}

void Rider_Idles_Garage::update() {
    if (!thisAnima) return;
    const bool atRest = thisAnima->currentStateName() == kRestState;
    if (atRest && !calledOnce) {
        std::uniform_int_distribution<int> idle(0, kIdles - 1);
        thisAnima->setInteger(kParameter, idle(random_));
        calledOnce = true;
        return;
    }
    // Leaving rest arms the next draw.
    if (!atRest) calledOnce = false;
}

void Rider_Idles_Garage::ForceResetAnimation() {
    if (!thisAnima) return;
    log("Rider controller: " + (thisAnima->controller ? thisAnima->controller->name : std::string("none")));
    thisAnima->Play(kRestState);
    thisAnima->setInteger(kParameter, 0);
}

void Rider_Idles_Garage::ForcedStopAnimation() {
    if (!thisAnima) return;
    thisAnima->Play(kRestState);
    thisAnima->setInteger(kParameter, -1);
}

} // namespace skid
