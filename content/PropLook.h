#pragma once
// Better shapes for the scenery TrackVisuals draws as plain primitives: a tree gets a trunk
// and a crown, a rock is a rounded lump, a street lamp gets a glowing head. Colliders stay as
// the track builder made them; only what is drawn changes.
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace skid {

class Engine;
class GameObject;
class Material;

class PropLook {
public:
    PropLook();
    // Reshapes one scenery object built by TrackBuilder (named "<kind>_<n>").
    void reshape(Engine& e, GameObject& prop);

private:
    void tree(Engine& e, GameObject& prop, const Vec3& size);
    void rock(GameObject& prop, const Vec3& size);
    void lamp(Engine& e, GameObject& prop, const Vec3& size);

    std::shared_ptr<Material> bark_, leaves_, lampHead_;
};

} // namespace skid
