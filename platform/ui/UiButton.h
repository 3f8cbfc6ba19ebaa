#pragma once
// A widget that clicks when a pointer goes down and comes up again over it. Tints the
// image on the same object while held or not interactable.
#include <functional>
#include <vector>

#include "platform/ui/UiPointerEvents.h"

namespace skid {

class UiButton : public UiPointerEvents {
public:
    bool interactable = true;
    std::vector<std::function<void()>> onClick;
    Vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    Vec4 disabledTint{0.6f, 0.6f, 0.6f, 0.5f};

    // Runs the click handlers (the UI system does this on a release inside).
    void click();
    Vec4 tint() const;

    void pointerDown(const UiPointer& p) override;
    void pointerUp(const UiPointer& p) override;
};

} // namespace skid
