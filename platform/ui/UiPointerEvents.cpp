/*
 * Counts held pointers and tells the handlers.
 */
#include "platform/ui/UiPointerEvents.h"

namespace skid {

void UiPointerEvents::pointerDown(const UiPointer& p) {
    ++presses_;
    for (const auto& h : std::vector<Handler>(onPointerDown)) h(p);
}

void UiPointerEvents::pointerUp(const UiPointer& p) {
    // Disabling zeroes the count, so a later release must not take it below zero.
    if (presses_ > 0) --presses_;
    for (const auto& h : std::vector<Handler>(onPointerUp)) h(p);
}

} // namespace skid
