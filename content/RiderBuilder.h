#pragma once
// Puts an animated rider on a bike: the kit's skeleton under the bike's rider root (which is
// the hips bone), its looks in one skin, one ragdoll capsule per bone (switched off while he
// rides), the ride state machine, the four IK points on the grips and pegs and the crash
// probe at the front, all from the bike's description, and the bike's BikeAnimation that ties
// them together. The player's bike and every computer rider's get the same rider.
#include <vector>

#include "vehicle/BikeDescription.h"

namespace skid {

class Animator;
class AudioSource;
class BikeAnimation;
class Engine;
class GameObject;
class Transform;
struct RiderKit;

struct RiderParts {
    std::vector<Transform*> bones;  // in the kit's skeleton order; bone 0 is the rider root
    Animator* animator = nullptr;
    BikeAnimation* animation = nullptr;
};

class RiderBuilder {
public:
    // How he looks: one of the kit's skins (taken modulo their number), in a suit and helmet of
    // the bike's dress.
    struct Look {
        int skin = 0;
        Vec4 suit{0.10f, 0.22f, 0.70f, 1.0f};
        Vec4 helmet{0.97f, 0.82f, 0.12f, 1.0f};
    };
    // Nothing is built when the bike lacks its rider root or its parts.
    static RiderParts build(Engine& e, GameObject& bikeRoot, const RiderKit& kit,
                            const BikeDescription::RiderMounts& mounts, const Look& look, AudioSource* crashSound);
    // The rider on his feet, off any bike (the garage): the skeleton under `root`, which stands
    // on the floor, his looks, and the idle state machine. No ragdoll, no IK.
    static RiderParts standing(Engine& e, Transform& root, const RiderKit& kit, const Look& look);
};

} // namespace skid
