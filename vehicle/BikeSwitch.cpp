/*
 * Walks the bike list once, handing the chosen bike's root, views and rider to the camera and
 * writing the control flag of each bike found.
 */
#include "vehicle/BikeSwitch.h"

#include "platform/core/GameObject.h"
#include "vehicle/BikeCamera.h"
#include "vehicle/BikeControl.h"

namespace skid {

void BikeSwitch::CurrentBikeActive(int32_t current) {
    BikeCamera* camera = MyCamera ? MyCamera->gameObject().getComponent<BikeCamera>() : nullptr;
    for (size_t i = 0; i < Bikes.size(); ++i) {
        if (!Bikes[i]) continue;
        BikeControl* bike = Bikes[i]->gameObject().getComponent<BikeControl>();
        const bool chosen = current >= 0 && i == static_cast<size_t>(current);
        if (chosen && camera) {
            camera->target = Bikes[i];
            // View 0 fits a view list of any length, so an index kept from the previous bike
            // cannot overrun this one's.
            camera->Switch = 0;
            if (bike) {
                camera->cameraSwitchView = bike->bikeSetting.cameraSwitchView;
                camera->BikerMan = bike->bikeSetting.bikerMan;
            }
        }
        if (bike) bike->activeControl = chosen;
    }
}

} // namespace skid
