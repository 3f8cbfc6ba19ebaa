#pragma once
// The settings panel, over everything on the main page's dialog canvas. On the left the
// switches of music, sound and fullscreen, the choice of touch or tilt controls and the
// switch that shows the riding screen's touch buttons from the start; on the
// right the master volume, the graphics preset (low, medium, high), the render scale and the
// tilt sensitivity, each with a step down and a step up either side of its value; "DONE" at
// the bottom. Each switch is a pill with the children "Image" (the knob, drawn last so it
// covers the label beneath it), "Text" ("OFF", on the left) and "Text (1)" ("ON", on the
// right), drawn on: the knob green over "OFF", "ON" white.
#include <array>

namespace skid {

class Engine;
class GameObject;
class Transform;
class UiButton;
class UiImage;
class UiText;
struct UiSprites;

struct SettingsWidgets {
    struct Stepper {
        UiButton* down = nullptr;
        UiButton* up = nullptr;
        UiText* value = nullptr;
    };

    GameObject* root = nullptr;
    GameObject* music = nullptr;  // switches
    GameObject* sound = nullptr;
    GameObject* fullscreen = nullptr;
    GameObject* touchButtons = nullptr;
    UiButton* touch = nullptr;
    UiButton* tilt = nullptr;
    UiImage* touchImage = nullptr;  // the choice's marker: white when chosen
    UiImage* tiltImage = nullptr;
    Stepper volume, renderScale, tiltSensitivity;
    std::array<UiButton*, 3> graphics{};  // low, medium, high
    UiButton* done = nullptr;
};

class SettingsLayout {
public:
    static SettingsWidgets build(Engine& e, const UiSprites& s, Transform& dialogs);
};

} // namespace skid
