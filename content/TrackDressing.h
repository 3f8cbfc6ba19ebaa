#pragma once
// The marks that make a road a race track: the grid's slots and the start line painted on the
// road under a gantry with its row of start lights, a chequered finish line under a chequered
// banner, chevrons on every ramp and hump pointing the way the race runs, and the grain of each road surface and verge in
// the world's colours. Looks only: nothing here collides, and headless rides skip it.
#include "content/CentreLine.h"
#include "content/TrackBuilder.h"
#include "content/TrackWorld.h"

namespace skid {

class Engine;
class RoadProximity;

class TrackDressing {
public:
    static void dress(Engine& e, const TrackWorld& world, const RoadProximity& roads,
                      const BuiltTrack& built, bool reversed);

private:
    static void surfaces(const TrackWorld& world, const BuiltTrack& built, bool reversed);
    static void startGrid(Engine& e, GameObject& parent, const CentreLine& line, const CentreSample& at, float direction);
    static void gantry(Engine& e, GameObject& parent, const CentreSample& at, float direction, bool finish);
};

} // namespace skid
