#pragma once
// Menus without a pointer: the arrow keys move a visible focus between the buttons a finger
// could press now, Enter (either one) clicks the focused button and Esc runs the back action
// of the top UiFocusScope. A button is reachable when it is shown, interactable and the
// topmost widget at its centre, so a dialog that covers the screen keeps the focus inside it
// without any bookkeeping, and a button hidden under another (the move-on button under a buy
// button) is skipped.
//
// The focus is drawn as a frame round the button on a canvas of its own above every other.
// It appears with the first arrow key and hides again at the next touch or click; a focused
// button that goes away hands the focus to the reachable button nearest to it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace skid {

class GameObject;
class Input;
class UiButton;
class UiRect;
class UiSystem;

class UiKeyboardFocus : public Component {
public:
    Vec4 frameColor{1.0f, 0.82f, 0.2f, 1.0f};
    float frameWidth = 5.0f;  // canvas units of the frame's canvas
    float framePad = 6.0f;    // how far the frame stands out round the button

    UiButton* focused() const { return shown_ ? focused_ : nullptr; }
    bool shown() const { return shown_; }

protected:
    void onCreated() override;
    void update() override;
    void onDisable() override;

private:
    enum class Direction { Left, Right, Up, Down };
    struct Candidate {
        UiButton* button;
        Vec2 centre;  // screen pixels, top-left origin
    };

    std::vector<Candidate> reachable(const UiSystem& ui) const;
    static bool reachableAt(const UiSystem& ui, UiButton& button, Vec2& centre);
    void move(const std::vector<Candidate>& all, Direction d);
    UiButton* nearest(const std::vector<Candidate>& all, const Vec2& to) const;
    // Top-left first, in reading order: where the focus starts on a fresh screen.
    static UiButton* first(const std::vector<Candidate>& all);
    void buildFrame();
    void placeFrame(const UiSystem& ui);
    void hide();

    GameObject* frameCanvas_ = nullptr;
    GameObject* frame_ = nullptr;
    UiButton* focused_ = nullptr;
    Vec2 lastCentre_{0.0f};  // where the focus was, for handing it on
    bool shown_ = false;
};

} // namespace skid
