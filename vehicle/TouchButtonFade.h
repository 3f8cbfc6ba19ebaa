#pragma once
// Shows the riding screen's touch buttons once a finger has touched the screen (or from the
// start, where the look says so), fades them while no finger uses them, and shows key hints
// at the start of a ride until the buttons take over. The buttons are only faded, never
// switched off: the first finger on a hidden button presses it and brings them all back.
#include <vector>

#include "platform/core/Component.h"
#include "vehicle/TouchButtonsLook.h"

namespace skid {

class UiButton;
class UiGroup;

class TouchButtonFade : public Component {
public:
    TouchButtonsLook look;
    UiGroup* keyHints = nullptr;  // faded out for good once the hint time is up

    // Fades this button with the others; a mouse press on it counts as a touch.
    void add(UiButton& button);

    bool buttonsShown() const { return touched_; }
    float buttonsAlpha() const { return buttonsAlpha_; }
    float hintsAlpha() const { return hintsAlpha_; }

protected:
    void onStart() override;
    void update() override;

private:
    bool used() const;  // a finger on the screen, or the mouse pressing one of the buttons
    void apply();

    std::vector<UiButton*> buttons_;
    std::vector<UiGroup*> groups_;
    bool touched_ = false;
    float sinceUse_ = 0.0f;
    float age_ = 0.0f;
    float buttonsAlpha_ = 0.0f;
    float hintsAlpha_ = 1.0f;
};

} // namespace skid
