#pragma once
// What the race needs of the riding bonuses on the player's bike: this race's seconds in the
// air and at top speed, and the short message shown when a checkpoint adds time. The bonus
// component of the progress area implements it; the race reads it without depending on it.
#include <string>

#include "platform/core/Component.h"

namespace skid {

class RaceBonuses : public Component {
public:
    virtual float raceAirTime() const = 0;       // s in the air this race
    virtual float raceTopSpeedTime() const = 0;  // s at top speed this race
    virtual void ShowCPText(const std::string& text) = 0;
};

} // namespace skid
