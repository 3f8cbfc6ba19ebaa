#pragma once
// Press and release of pointers (fingers, the mouse) on this widget. Several fingers may
// hold it at once; the release goes to the widget the finger went down on.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace skid {

struct UiPointer {
    int id = 0;            // touch id; the mouse is -1
    Vec2 position{0.0f};   // canvas units
    bool inside = true;    // on release: still over the widget
};

class UiPointerEvents : public Component {
public:
    using Handler = std::function<void(const UiPointer&)>;
    std::vector<Handler> onPointerDown;
    std::vector<Handler> onPointerUp;

    // Pointers down on this widget now.
    int pressCount() const { return presses_; }
    bool pressed() const { return presses_ > 0; }

    // The UI system calls these; tests may too.
    virtual void pointerDown(const UiPointer& p);
    virtual void pointerUp(const UiPointer& p);

protected:
    void onDisable() override { presses_ = 0; }

private:
    int presses_ = 0;
};

} // namespace skid
