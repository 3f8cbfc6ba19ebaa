#include "frontend/Rider_Idles_Garage.h"

#include "frontend/GarageRiderMotion.h"
#include "platform/core/GameObject.h"

namespace skid {

void Rider_Idles_Garage::onCreated() {
    random_.seed(seed);
    if (!thisAnima) thisAnima = gameObject().getComponent<GarageRiderMotion>();
}

void Rider_Idles_Garage::update() {
    if (!thisAnima) return;
    const bool atRest = thisAnima->currentStateName() == GarageRiderMotion::kRestState;
    if (atRest && !calledOnce) {
        std::uniform_int_distribution<int> idle(0, GarageRiderMotion::kIdles - 1);
        thisAnima->setInteger(GarageRiderMotion::kParameter, idle(random_));
        calledOnce = true;
        return;
    }
    if (!atRest) calledOnce = false;
}

void Rider_Idles_Garage::ForceResetAnimation() {
    if (!thisAnima) return;
    log("Rider controller: " + thisAnima->name());
    thisAnima->Play(GarageRiderMotion::kRestState);
    thisAnima->setInteger(GarageRiderMotion::kParameter, 0);
}

void Rider_Idles_Garage::ForcedStopAnimation() {
    if (!thisAnima) return;
    thisAnima->Play(GarageRiderMotion::kRestState);
    thisAnima->setInteger(GarageRiderMotion::kParameter, -1);
}

} // namespace skid
