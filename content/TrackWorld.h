#pragma once
// The country a track runs through, as the designer writes it in assets/data/worlds/*.json
// (one file per track file, of the same name): sky and light, the lie of the land on each
// side of the road, the ground's colours and texture, water, and the props scattered beyond
// the road's edge. It is apart from the track file because nothing in it changes the race:
// a track rides the same in any world.
//
// Distances across the land ("from", "to", "riseFrom") are metres beyond the outer edge of
// the verge, where the ridden world ends; heights are metres above that edge.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace skid {

struct WorldSky {
    Vec3 zenith{0.20f, 0.40f, 0.80f};
    Vec3 horizon{0.72f, 0.82f, 0.92f};  // also the fog's colour, so distant land melts into the sky
    float sunElevation = 30.0f;          // degrees above the horizon
    float sunAzimuth = 35.0f;            // degrees, the yaw the sun is seen at
    Vec3 sunColor{1.0f, 0.95f, 0.86f};
    float sunIntensity = 1.05f;
    Vec3 ambientSky{0.42f, 0.47f, 0.55f};
    Vec3 ambientGround{0.35f, 0.33f, 0.30f};
    float fogStart = 120.0f;  // m
    float fogEnd = 650.0f;    // m
    float clouds = 0.3f;      // share of the sky the clouds cover, 0 ... 1
};

// The land on one side of the road. It lies flat at the verge's outer edge for `riseFrom`
// metres, then rises by `rise` (falls, when negative) over `riseWidth`; `cliff` 0 is a
// gentle slope and 1 a wall. Hills of `hills` metres and `hillSize` metres across roll over
// it from the foot of the rise outwards, and `terraces` > 0 cuts the rise into ledges of that
// height (layered rock).
struct WorldSide {
    float riseFrom = 8.0f;
    float rise = 6.0f;
    float riseWidth = 60.0f;
    float cliff = 0.0f;
    float hills = 10.0f;
    float hillSize = 220.0f;
    float terraces = 0.0f;
};

struct WorldGround {
    std::string texture = "grass";  // one of GroundTextures::detailNames()
    float tile = 6.0f;              // m the detail texture repeats over
    Vec3 flat{0.30f, 0.50f, 0.21f};   // level ground
    Vec3 steep{0.42f, 0.38f, 0.33f};  // slopes steeper than about 35 degrees: bare earth or rock
    // Rock colours stacked in bands of strataHeight metres on steep ground (layered cliffs).
    std::vector<Vec3> strata;
    float strataHeight = 4.0f;
    // The colour of the land further out where it differs from `flat` (forest canopy seen from
    // afar, dry grass); it takes over from `fartherFrom` metres beyond the edge. None: `flat`.
    Vec3 farther{0.0f};
    float fartherFrom = 0.0f;
    bool hasFarther = false;
};

struct WorldWater {
    bool present = false;
    float level = -1.5f;  // m relative to the verge's outer edge
    Vec3 color{0.10f, 0.28f, 0.36f};
};

// Props of one kind scattered in a band beyond the road's edge: on average one every `every`
// metres along the road on each chosen side, anywhere between `from` and `to`.
struct WorldProps {
    enum class Side { Both, Left, Right };
    std::string kind;  // one of PropShapes::kinds()
    Side side = Side::Both;
    float from = 0.0f;
    float to = 20.0f;
    float every = 10.0f;
    float minSize = 0.8f;  // scale of the kind's own size, drawn uniformly
    float maxSize = 1.2f;
    std::vector<Vec3> colors;  // the kind's colours when empty; else one picked per prop
};

// A colour laid over the track's own surface colours (the verge's grass in a dry canyon).
struct WorldSurfaceTint {
    std::string surface;
    Vec3 color{1.0f};
};

struct TrackWorld {
    std::string file;  // where it was loaded from, for messages; empty for the default world
    WorldSky sky;
    WorldSide left, right;
    WorldGround ground;
    WorldWater water;
    float reach = 850.0f;  // m of land beyond the road on every side: past the fog's end
    std::vector<WorldSurfaceTint> surfaces;
    std::vector<WorldProps> props;

    const WorldSide& side(float lateral) const { return lateral < 0.0f ? left : right; }
};

} // namespace skid
