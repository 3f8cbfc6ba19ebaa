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
    // `skin` is taken modulo the kit's skins. Nothing is built when the bike lacks its rider
    // root or its parts.
    static RiderParts build(Engine& e, GameObject& bikeRoot, const RiderKit& kit,
                            const BikeDescription::RiderMounts& mounts, int skin, AudioSource* crashSound);
};

} // namespace skid
