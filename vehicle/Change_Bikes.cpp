#include "vehicle/Change_Bikes.h"

#include <string>

#include "platform/core/Engine.h"
#include "vehicle/BikeCamera.h"
#include "vehicle/BikeControl.h"

namespace skid {

void Change_Bikes::onStart() {
    thisBC = gameObject().getComponent<BikeCamera>();
    ChangeBike(0);
}

void Change_Bikes::ChangeBike(int32_t i) {
    if (i < 0 || static_cast<size_t>(i) >= allBikes.size() || !allBikes[static_cast<size_t>(i)]) {
        engine().log().error("Invalid value passed in bike switching.");
        return;
    }
    GameObject& shown = *allBikes[static_cast<size_t>(i)];
    // The shown bike is never switched off on the way: a body that leaves the physics world
    // comes back at rest, and switching to the bike already shown must not stop it dead.
    for (GameObject* bike : allBikes)
        if (bike && bike != &shown) bike->setActive(false);
    shown.setActive(true);
    index = i;
    if (thisBC) {
        thisBC->target = &shown.transform();
        if (const BikeControl* control = shown.getComponent<BikeControl>()) {
            thisBC->BikerMan = control->bikeSetting.bikerMan;
            // The views of the bike now shown: the old bike's view points stand where it
            // was hidden, looking at nothing.
            thisBC->cameraSwitchView = control->bikeSetting.cameraSwitchView;
            if (thisBC->Switch > static_cast<int32_t>(thisBC->cameraSwitchView.size())) thisBC->Switch = 0;
        }
    }
    engine().log().info("Switched bike to " + shown.name());
}

void Change_Bikes::NextBike() {
    index += 1;
    if (index < 0 || static_cast<size_t>(index) >= allBikes.size()) index = 0;
    ChangeBike(index);
}

} // namespace skid
