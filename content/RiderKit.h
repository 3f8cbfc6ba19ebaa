#pragma once
// Everything a rider is made of, as the designer writes it: the skeleton with its bind pose,
// limbs and ragdoll (data/rider/body.json), the primitives hung on each bone, the five skins
// (data/rider/skins.json) and the state machines that play on riders and on the air-time
// display (data/animation.json). Loaded once per scene and shared by every rider in it.
// Refused data names the file, the JSON path and the reason, like every loader.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/Skeleton.h"
#include "platform/core/LoadResult.h"
#include "platform/core/Math.h"
#include "platform/physics/Ragdoll.h"

namespace skid {

struct RiderLookPart {
    enum class Shape { Box, Sphere, Cylinder };
    int bone = 0;
    Shape shape = Shape::Box;
    Vec3 size{0.1f};          // box: edges; sphere: radius in x; cylinder: radius in x, height in y
    Vec3 at{0.0f};            // in the bone's frame
    Vec3 rotation{0.0f};      // Euler degrees
    std::string colour;       // a skin's slot
    bool glossy = false;
    std::string part;         // an own object under the bone with this name; empty: the bone itself
};

// The colours of a rider's looks, slot by slot, but for the suit and the helmet: those two are
// the dress's (RiderLook).
struct RiderSkin {
    static constexpr const char* kSuit = "suit";
    static constexpr const char* kHelmet = "helmet";
    std::string name;
    std::map<std::string, Vec4> colours;  // slot -> colour
};

struct RiderKit {
    std::shared_ptr<const Skeleton> skeleton;
    std::vector<Vec3> boneOffsets;  // bind position of each bone in its parent (bone 0 is the bike's rider root)
    // Per bone: its ragdoll body and joint (bone and parent left empty), or none for a bone
    // that rides on its parent's body (hands, feet).
    std::vector<std::optional<RagdollBone>> ragdoll;
    std::vector<RiderLookPart> looks;
    std::vector<RiderSkin> skins;
    std::shared_ptr<const AnimatorController> ride;     // "Rider_Ride": on every bike
    std::shared_ptr<const AnimatorController> idle;     // "Rider_Idle": garage and splash
    std::shared_ptr<const AnimatorController> display;  // "Bonus_Display": the air-time pop
    std::shared_ptr<const Skeleton> displaySkeleton;    // one bone: the display itself

    // dataDir is assets/data.
    static LoadResult<RiderKit> load(const std::string& dataDir);
};

} // namespace skid
