#pragma once
// The one way to make a bike: the race, the test ride and the computer riders all call it.
//
//   <name>            Rigidbody, chassis BoxColliders, BikeControl
//   ├── MainBody      lean and wheelie pivot
//   │   ├── bikeSteer handlebar and fork
//   │   │   └── AxleFront ── wheelFront   (SphereCollider, on only after a crash)
//   │   ├── AxleBack ── wheelBack          (SphereCollider, on only after a crash)
//   │   └── bikerMan  rider root
//   ├── CameraView<i> camera view points
//   └── wheelFrontWheelCollider, wheelBackWheelCollider   (made by BikeControl)
//
// Nothing is drawn here: the render area attaches meshes to the parts it is handed back.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "vehicle/BikeDescription.h"

namespace skid {

class BikeControl;
class BoxCollider;
class Engine;
class GameObject;
class Rigidbody;
class Transform;

struct BikeParts {
    GameObject* root = nullptr;
    Rigidbody* body = nullptr;
    std::vector<BoxCollider*> chassis;
    Transform* mainBody = nullptr;
    Transform* bikeSteer = nullptr;
    Transform* axleFront = nullptr;
    Transform* axleBack = nullptr;
    Transform* wheelFront = nullptr;
    Transform* wheelBack = nullptr;
    Transform* bikerMan = nullptr;
    std::vector<Transform*> cameraViews;
    BikeControl* control = nullptr;
};

class BikeFactory {
public:
    // Builds the bike standing at `position` facing `rotation`. BikeControl's set-up runs at
    // the engine's next flush, so the caller may still set flags (activeControl, ...) first.
    // A non-finite pose builds nothing (parts.root is null) and logs why.
    static BikeParts build(Engine& engine, const BikeDescription& description, const Vec3& position,
                           const Quat& rotation = Quat(1.0f, 0.0f, 0.0f, 0.0f), const std::string& name = "Bike");

private:
    static Transform& part(Engine& engine, const std::string& name, Transform& parent, Transform& root,
                           const Vec3& bikeFramePosition);
    static Transform& wheel(Engine& engine, const std::string& name, Transform& axle, float radius);
};

} // namespace skid
