#pragma once
// The starting grid: four slots round the start node, two abreast, rows kRowGap metres apart.
// The rides put their bikes in these slots and the track's dressing paints them on the road,
// so both read the layout from here.
#include "platform/core/Math.h"

namespace skid {

struct StartGrid {
    static constexpr int kSlots = 4;
    static constexpr float kSlotSide = 2.2f;  // m right (odd slots) or left (even) of the centre
    static constexpr float kRowGap = 6.0f;    // m between rows

    // (right, back) of a slot from the start node, in metres, before any nudge.
    static Vec2 slot(int index) {
        return Vec2(index % 2 == 0 ? -kSlotSide : kSlotSide, static_cast<float>(index / 2) * kRowGap);
    }
};

} // namespace skid
