#pragma once
// Wires the riding screen's buttons to a bike: each steering, throttle, brake and handbrake
// button carries the ramped RCCUIController the bike's input stage reads, pressed and
// released by the pointer; the boost button holds the camera's boost hook.
namespace skid {

class BikeCamera;
class BikeControl;
struct DashboardWidgets;

class TouchControls {
public:
    static void wire(const DashboardWidgets& widgets, BikeControl& bike, BikeCamera* camera);
};

} // namespace skid
