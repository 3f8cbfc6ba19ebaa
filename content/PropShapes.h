#pragma once
// What each kind of scattered prop looks like, built from a few faceted shapes into shape
// batches: trees and undergrowth for forests, boulders, rock spires and cacti for the canyon,
// container stacks, cranes, sheds and bollards for the harbour. Each kind has a near look
// and a cheaper far one (or none: small things are not drawn far off). Sizes are metres at
// scale 1; a prop stands on its origin and its local +x points away from the road.
#include <cstdint>
#include <string>
#include <vector>

#include "content/ShapeBatch.h"

namespace skid {

struct PropPlacement {
    std::string kind;
    Vec3 base{0.0f};    // on the ground, m
    float yaw = 0.0f;   // degrees; 0 faces along the road
    float scale = 1.0f;
    Vec3 colour{0.0f};  // the kind's own colours when zero
    uint32_t seed = 1;  // picks the variations of one prop
};

class PropShapes {
public:
    static const std::vector<std::string>& kinds();
    // How far a prop of this kind spreads round its origin at scale 1, m: the ground is
    // sampled that far out so no edge of it floats.
    static float footprint(const std::string& kind);
    // True for kinds that stand square to the road (sheds, cranes, lamps); the others are
    // turned any way.
    static bool facesRoad(const std::string& kind);
    // Glowing parts (lamp heads) go into `glow`, drawn unlit.
    static void near(const PropPlacement& p, ShapeBatch& solid, ShapeBatch& glow);
    static void far(const PropPlacement& p, ShapeBatch& solid);
};

} // namespace skid
