#pragma once
// What the riding bonuses need from the player's progress tracker: the height of the bike
// when it last passed a path node or was placed on the path. Air time grows only above it,
// so riding down off a ramp into a dip is not counted. The race's tracker implements it.
namespace skid {

class LastTopSource {
public:
    virtual ~LastTopSource() = default;
    virtual float lastTop() const = 0;  // world height, m
};

} // namespace skid
