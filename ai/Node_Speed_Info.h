#pragma once
// A speed zone on a path node: a computer rider reaching the node goes flat out (boost) or
// brakes for a while, depending on the kind and the race direction.
#include <cstdint>

#include "platform/core/Component.h"

namespace skid {

class Node_Speed_Info : public Component {
public:
    // Effect in a forward race / in a reversed race ("-" does nothing). Values are stored
    // with the scene, so they must never be renumbered.
    enum class typeOfSpeed : int32_t {
        Increase = 0,       // boost / -
        Decrease = 1,       // brake / -
        ReverseInc = 2,     // - / boost
        ReverseDec = 3,     // - / brake
        DecReverseInc = 4,  // brake / boost
        IncReverseDec = 5,  // boost / brake
        BothInc = 6,        // boost / boost
        BothDec = 7,        // brake / brake
    };
    enum class Effect { None, Boost, Brake };

    typeOfSpeed operation = typeOfSpeed::Increase;
    // Seconds of game time a braking effect lasts; boosts have no duration.
    float breakTime = 0.0f;

    // What a kind does in the given direction; any value outside 0 ... 7 does nothing.
    static Effect effectOf(typeOfSpeed kind, bool reverseRace);
};

} // namespace skid
