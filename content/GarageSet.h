#pragma once
// The garage as a 3D set: a showroom floor with its back and side walls, a turntable stand
// under a spot light with every catalogue bike on it (one shown at a time), each bike carrying
// its three upgrade views, the game's rider standing beside the stand under a spot of his own
// playing his idles, and the menu camera at the overview pose. Builds the same objects headless.
#include <vector>

#include "content/GarageCatalogue.h"

namespace skid {

class Animator;
class Camera;
class Engine;
class GameObject;
class MeshRenderer;
class Material;
class Transform;
struct RiderKit;

struct GarageSetObjects {
    Camera* camera = nullptr;
    std::vector<GameObject*> bikes;  // catalogue order, each with Garage_Bike_Stats and a Turntable
    GameObject* rider = nullptr;
    Animator* animator = nullptr;     // the rider's idle state machine
    MeshRenderer* suit = nullptr;     // the renderer whose material the whole suit follows
    std::vector<std::shared_ptr<Material>> skins;  // one suit per catalogue rider
    Transform* riderView = nullptr;  // the camera pose of rider selection
};

class GarageSet {
public:
    static GarageSetObjects build(Engine& e, const GarageCatalogue& catalogue, const RiderKit& kit);
};

} // namespace skid
