#pragma once
// The animation controller of one of the menu's on/off switches (music, sound): a pill with a
// knob (child "Image") and two labels (children "Text" and "Text (1)"). The on drawing is the
// one the switch was built with, taken when the builder calls rememberOnDrawing() (or, for a
// switch nobody told, when it first becomes active); the off drawing is fixed: knob white at
// (52, 0.3), "Text" white, "Text (1)" black. "Menu_Toggles_Music_ON" and "Menu_Toggles_Music_OFF" slide the
// knob and fade the colours from wherever they are to the one drawing or the other.
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace skid {

class GameObject;
class UiImage;
class UiRect;
class UiText;

class MenuToggleSwitch : public Component {
public:
    static constexpr std::string_view kOn = "Menu_Toggles_Music_ON";
    static constexpr std::string_view kOff = "Menu_Toggles_Music_OFF";
    static constexpr Vec2 kOffKnob{52.0f, 0.3f};

    float duration = 0.2f;  // s of game time for one slide

    // Draws `switchObject` (a switch's root) off at once, without any animation.
    static void drawOff(GameObject& switchObject);

    // Takes the switch's drawing now as its on drawing: call it once the switch is built, before
    // anything draws it off (a stored setting of "off" is drawn before the settings panel is
    // first shown).
    void rememberOnDrawing();
    // Draws this switch on or off at once, without an animation (a page showing a setting).
    void setOn(bool on);
    void Play(std::string_view state);
    // The state last played; empty before the first (a switch drawn by the start step alone).
    const std::string& current() const { return current_; }
    bool playing() const { return playing_; }

protected:
    void onCreated() override;
    void update() override;

private:
    struct Drawing {
        Vec2 knob{0.0f};
        Vec4 knobColour{1.0f};
        Vec4 text{1.0f};
        Vec4 text1{1.0f};
    };
    struct Parts {
        UiRect* knobRect = nullptr;
        UiImage* knob = nullptr;
        UiText* text = nullptr;
        UiText* text1 = nullptr;
    };
    static Parts partsOf(GameObject& switchObject);
    static Drawing offDrawing();
    Drawing now() const;
    void draw(const Drawing& d);

    Parts parts_;
    Drawing on_;
    bool remembered_ = false;
    Drawing from_, to_;
    std::string current_;
    float time_ = 0.0f;
    bool playing_ = false;
};

} // namespace skid
