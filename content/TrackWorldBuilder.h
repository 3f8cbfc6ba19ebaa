#pragma once
// Puts a track into its world: the sky and the sun the world file gives, the land to the
// horizon (and water where it has some), its props, the race marks on the road, and the
// invisible boundary that keeps bikes on the track. The boundary and the settling of the
// track's own scenery onto the land are physics and are built in every run; everything
// else is looks, built only when the engine draws.
#include <optional>
#include <string>

#include "content/TrackBuilder.h"
#include "content/TrackWorld.h"

namespace skid {

class Engine;
class GameObject;
class SurfaceTable;

class TrackWorldBuilder {
public:
    // Loads the track's world file (logging the loader's message and falling back to the
    // default world when it is refused); with `surfaces`, its tints must name surfaces of it.
    static TrackWorld load(Engine& e, const TrackData& track, const SurfaceTable* surfaces = nullptr);
    // The sun object and the renderer's sky, fog and clouds.
    static void sky(Engine& e, const TrackWorld& world);
    // Everything round an already built track; returns the "World" object it is under.
    static GameObject& build(Engine& e, const TrackData& track, const TrackWorld& world, const BuiltTrack& built,
                             bool reversed);
};

} // namespace skid
