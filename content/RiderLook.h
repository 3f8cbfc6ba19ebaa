#pragma once
// What a rider looks like: the primitives of the rider kit hung on the bones, merged into one
// mesh per bone and finish and coloured per vertex, so a rider costs a few draws per bone
// rather than one per primitive. The colours are the skin's, but for the suit and the helmet,
// which the bike's dress gives (a police bike's livery, each computer rider's own colours).
// The suit is one material over all its meshes: its piece on the chest is the renderer
// "polySurface14" that the race paints with the player's chosen skin, and the other pieces
// follow it (vehicle/RiderSuit). A part with its own name (the helmet) gets an object of that
// name under its bone, for whoever needs to find it.
#include <vector>

#include "platform/core/Math.h"

namespace skid {

class Engine;
class Transform;
struct RiderKit;
struct RiderSkin;

class RiderLook {
public:
    struct Colours {
        const RiderSkin* skin = nullptr;  // every slot but the two below
        Vec4 suit{1.0f};
        Vec4 helmet{1.0f};
    };
    static void dress(Engine& e, const std::vector<Transform*>& bones, const RiderKit& kit, const Colours& colours);
};

} // namespace skid
