#pragma once
// Wires the riding screen's buttons to a bike: each steering, throttle, brake and handbrake
// button carries the ramped RCCUIController the bike's input stage reads, pressed and
// released by the pointer; the boost button holds the camera's boost hook.
namespace skid {

class BikeCamera;
class BikeControl;
class UiButton;

// The riding screen's buttons; any may be missing.
struct TouchButtons {
    UiButton* left = nullptr;
    UiButton* right = nullptr;
    UiButton* throttle = nullptr;
    UiButton* brake = nullptr;
    UiButton* handbrake = nullptr;
    UiButton* boost = nullptr;
};

class TouchControls {
public:
    static void wire(const TouchButtons& buttons, BikeControl& bike, BikeCamera* camera);
};

} // namespace skid
