#include "platform/ui/UiButton.h"

namespace skid {

void UiButton::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    // A handler may change the list (a menu swapping screens), so walk a copy.
    for (const auto& h : std::vector<std::function<void()>>(onClick)) h();
}

Vec4 UiButton::tint() const {
    if (!interactable) return disabledTint;
    return pressed() ? pressedTint : Vec4(1.0f);
}

void UiButton::pointerDown(const UiPointer& p) {
    if (!interactable) return;
    UiPointerEvents::pointerDown(p);
}

void UiButton::pointerUp(const UiPointer& p) {
    if (!pressed()) return;
    UiPointerEvents::pointerUp(p);
    if (p.inside) click();
}

} // namespace skid
