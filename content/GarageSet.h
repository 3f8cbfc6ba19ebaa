#pragma once
// The garage as a 3D set: a showroom floor with its back and side walls, a turntable stand
// under three spot lights with every catalogue bike on it (one shown at a time), each bike
// carrying its three upgrade views, the rider model standing beside the stand on its own spot,
// and the menu camera at the overview pose. Builds the same objects headless.
#include <vector>

#include "content/GarageCatalogue.h"

namespace skid {

class Camera;
class Engine;
class GameObject;
class GarageRiderMotion;
class MeshRenderer;
class Material;
class Transform;

struct GarageSetObjects {
    Camera* camera = nullptr;
    std::vector<GameObject*> bikes;  // catalogue order, each with Garage_Bike_Stats and a Turntable
    GameObject* rider = nullptr;
    GarageRiderMotion* riderMotion = nullptr;
    std::vector<MeshRenderer*> suit;  // the rider's pieces that take the skin
    std::vector<std::shared_ptr<Material>> skins;  // one suit per catalogue rider
    Transform* riderView = nullptr;  // the camera pose of rider selection
};

class GarageSet {
public:
    static GarageSetObjects build(Engine& e, const GarageCatalogue& catalogue);
};

} // namespace skid
