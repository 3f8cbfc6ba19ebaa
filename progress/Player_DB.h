#pragma once
// The choice holder: the bike, level and rider skin the player chose in the menu, carried
// into the race scene. Lives for the whole run of the app (never saved); a copy that a later
// scene load brings removes itself, so the first holder and its choices stay.
#include <cstdint>

#include "platform/core/Component.h"

namespace skid {

class Player_DB : public Component {
public:
    int32_t bikeChoice = 0;   // index of the chosen bike
    int32_t levelChoice = 0;  // index of the chosen level
    int32_t skinChoice = 0;   // index of the chosen rider skin

    // The live holder, or none.
    static Player_DB* _Instance() { return thisInstance; }

protected:
    void onCreated() override;
    void onDestroy() override;

private:
    static inline Player_DB* thisInstance = nullptr;
};

} // namespace skid
