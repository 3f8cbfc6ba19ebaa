/*
 * Assembles a bike from its description as one tree of engine objects and hands back pointers to
 * the parts. The root and its body come first, then the parts from parent to child, since each
 * needs its parent's Transform. BikeControl is added last, when the parts it is given already
 * exist. The objects are created through the engine; BikeParts only points at them.
 */
#include "vehicle/BikeFactory.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/BikeControl.h"

namespace skid {

Transform& BikeFactory::part(Engine& engine, const std::string& name, Transform& parent, Transform& root,
                             const Vec3& bikeFramePosition) {
    GameObject& o = engine.createObject(name, &parent);
    // The position is in the bike's frame whatever the parent is: with an unturned root at x = 10,
    // a part at z = 0.7 lands at (10, 0, 0.7), however deep it hangs.
    o.transform().setPositionAndRotation(root.transformPoint(bikeFramePosition), root.rotation());
    return o.transform();
}

Transform& BikeFactory::wheel(Engine& engine, const std::string& name, Transform& axle, float radius) {
    GameObject& o = engine.createObject(name, &axle);
    // The tumbling collider of a crashed bike; BikeControl switches it with the ray wheel.
    auto& sphere = o.addComponent<SphereCollider>();
    sphere.radius = radius;
    sphere.setEnabled(false);
    return o.transform();
}

BikeParts BikeFactory::build(Engine& engine, const BikeDescription& d, const Vec3& position, const Quat& rotation,
                             const std::string& name) {
    BikeParts parts;
    // Tested before anything is created, so a refused pose leaves no half-built bike in the
    // engine.
    if (!isFinite(position) || !isFinite(rotation)) {
        engine.log().error("BikeFactory: bike \"" + name + "\" not built: its position or rotation is not finite");
        return parts;
    }
    GameObject& root = engine.createObject(name);
    Transform& rt = root.transform();
    rt.setPositionAndRotation(position, rotation);
    parts.root = &root;

    Rigidbody& body = root.addComponent<Rigidbody>();
    body.mass = d.mass;
    body.drag = d.drag;
    body.angularDrag = d.angularDrag;
    body.interpolate = d.interpolate;
    parts.body = &body;
    for (const BikeDescription::Box& box : d.colliders)
        parts.chassis.push_back(&root.addComponent<BoxCollider>(box.size, box.center));

    parts.mainBody = &part(engine, "MainBody", rt, rt, d.mainBody);
    parts.bikeSteer = &part(engine, "bikeSteer", *parts.mainBody, rt, d.bikeSteer);
    parts.axleFront = &part(engine, "AxleFront", *parts.bikeSteer, rt, d.axleFront);
    parts.axleBack = &part(engine, "AxleBack", *parts.mainBody, rt, d.axleBack);
    parts.wheelFront = &wheel(engine, "wheelFront", *parts.axleFront, d.wheels.Radius);
    parts.wheelBack = &wheel(engine, "wheelBack", *parts.axleBack, d.wheels.Radius);
    parts.bikerMan = &part(engine, "bikerMan", *parts.mainBody, rt, d.bikerMan);
    for (size_t i = 0; i < d.cameraViews.size(); ++i)
        parts.cameraViews.push_back(&part(engine, "CameraView" + std::to_string(i), rt, rt, d.cameraViews[i]));

    BikeControl& control = root.addComponent<BikeControl>();
    control.bikeWheels.wheels = ConnectWheel{parts.wheelFront, parts.wheelBack, parts.axleFront, parts.axleBack};
    control.bikeWheels.setting = d.wheels;
    // The whole record is copied first; assigned later, it would overwrite the part pointers set
    // below.
    control.bikeSetting = d.setting;
    control.bikeSetting.bikerMan = parts.bikerMan;
    control.bikeSetting.MainBody = parts.mainBody;
    control.bikeSetting.bikeSteer = parts.bikeSteer;
    control.bikeSetting.cameraSwitchView = parts.cameraViews;
    // The table and its step are replaced independently; one left out keeps BikeControl's own
    // value.
    if (d.efficiencyTable) control.efficiencyTable = *d.efficiencyTable;
    if (d.efficiencyTableStep) control.efficiencyTableStep = *d.efficiencyTableStep;
    parts.control = &control;
    return parts;
}

} // namespace skid
