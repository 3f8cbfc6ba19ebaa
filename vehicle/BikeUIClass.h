#pragma once
// The dashboard widgets the chase camera refreshes; the designer wires them in the scene.
namespace skid {

class UiImage;
class UiText;

struct BikeUIClass {
    UiImage* tachometerNeedle = nullptr;  // turned as a needle (world rotation about z)
    UiImage* barShiftGUI = nullptr;       // boost bar, scaled horizontally
    UiText* speedText = nullptr;
    UiText* GearText = nullptr;
};

} // namespace skid
