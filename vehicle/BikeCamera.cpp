/*
 * Places the camera for its target bike each frame and feeds the dashboard from the same bike. The
 * update first renews its pointers to the target's components, then handles keys, the dashboard
 * and the field of view, and last moves the camera by exactly one of three views: crash, chase or
 * fixed. The chase view reads back the camera's own rotation from the frame before, so whatever
 * turned the camera last is where its smoothing starts. The touch hooks write straight into the
 * bike found by the latest lookup.
 */
#include "vehicle/BikeCamera.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "vehicle/BikeControl.h"
#include "vehicle/PoliceLights.h"

namespace skid {

namespace {
constexpr float kRightingForce = 500000.0f;  // N, upwards, for one frame
constexpr float kRestDelay = 2.0f;           // s between two rightings
const Vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const Vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

struct GearLabel {
    std::string text;
    Vec4 color;
};

// An automatic bike is labelled from the gear passed in and its speed, a manual one from its own
// gear, where neutral wins over any gear number and gear 0 reads "R".
GearLabel gearLabel(const BikeControl& b, int32_t shown) {
    if (b.bikeSetting.automaticGear) {
        // An automatic bike standing still shows "N" whatever its gear.
        if (shown >= 1 && b.speed > 1.0f) return {std::to_string(shown), kGreen};
        if (b.speed > 1.0f) return {"R", kRed};
        return {"N", kWhite};
    }
    if (b.NeutralGear) return {"N", kWhite};
    if (b.currentGear != 0) return {std::to_string(b.currentGear), kGreen};
    return {"R", kRed};
}
} // namespace

void BikeCamera::onStart() {
    if (!target) return;
    bikeScript = target->gameObject().getComponent<BikeControl>();
    myRigidbody = target->gameObject().getComponent<Rigidbody>();
    if (bikeScript) {
        cameraSwitchView = bikeScript->bikeSetting.cameraSwitchView;
        BikerMan = bikeScript->bikeSetting.bikerMan;
    }
}

// Reads the rider again after a change of target; the per-frame lookup renews only the bike script
// and rigid body.
void BikeCamera::FindBiker() {
    if (!target) return;
    if (const BikeControl* b = target->gameObject().getComponent<BikeControl>()) BikerMan = b->bikeSetting.bikerMan;
}

void BikeCamera::takeTarget() {
    bikeScript = target->gameObject().getComponent<BikeControl>();
    myRigidbody = target->gameObject().getComponent<Rigidbody>();
}

void BikeCamera::update() {
    if (!target) return;
    const float dt = engine().time().deltaTime();
    takeTarget();  // every frame, so a changed target takes effect at once
    const Input* in = engine().system<Input>();
    if (in && in->keyPressed(Key::G)) RestBike();
    if (in && in->keyPressed(Key::E)) PoliceLightSwitch();
    if (restTime != 0.0f) restTime = approach(restTime, 0.0f, dt);
    ShowBikeUI();
    applyFieldOfView();
    // Switched before the view is chosen, so the new view shows in this same frame.
    if (in && in->keyPressed(Key::C)) CameraSwitch();
    if (bikeScript && bikeScript->crash) crashView();
    else if (Switch == 0) chaseView(dt);
    else fixedView(dt);
}

void BikeCamera::applyFieldOfView() const {
    Camera* cam = gameObject().getComponent<Camera>();
    if (!cam || !bikeScript) return;
    // Speed 150 gives 75 degrees; from speed 300 on it stays at 90.
    cam->fieldOfView = clamp(bikeScript->speed / 10.0f + 60.0f, 60.0f, 90.0f);
}

void BikeCamera::CameraSwitch() {
    Switch += 1;
    // With two view points the value runs 0, 1, 2 and back to 0, the chase view; with none it
    // stays 0.
    if (Switch > static_cast<int32_t>(cameraSwitchView.size())) Switch = 0;
}

void BikeCamera::crashView() {
    if (!BikerMan) return;
    // Stays put and keeps the thrown rider in view.
    transform().setRotation(lookRotation(BikerMan->position() - transform().position(), Vec3(0, 1, 0)));
}

void BikeCamera::chaseView(float dt) {
    const Vec3 mine = transform().eulerAngles();
    const Vec3 theirs = target->eulerAngles();
    // yVelocity carries the smoothing from frame to frame and must not be reset or shared between
    // calls.
    const float yaw = smoothDampAngle(mine.y, theirs.y, yVelocity, smooth, dt);
    const float roll = lerpAngle(mine.z, theirs.z * zMultiplier, 10.0f * dt);
    const Quat rotation = ChangedControls ? euler(Angle, yaw, roll) : euler(Angle, yaw, 0.0f);
    const Vec3 dir = rotation * Vec3(0.0f, 0.0f, -1.0f);
    const Vec3 pivot = target->position() + Vec3(0.0f, height, 0.0f);
    // dir points backwards out of the rotated view and has unit length, so the reach is in metres
    // from the pivot.
    const Vec3 wanted = pivot + dir * AdjustLineOfSight(pivot, dir);
    transform().setRotation(rotation);
    transform().setPosition(doSmoothFollow ? lerp(transform().position(), wanted, 4.0f * dt) : wanted);
}

void BikeCamera::fixedView(float dt) {
    // Switch is at least 1 here, because update sends 0 to the chase view; the subtraction cannot
    // wrap round.
    const size_t k = static_cast<size_t>(Switch - 1);
    Transform* view = k < cameraSwitchView.size() ? cameraSwitchView[k] : nullptr;
    if (!view) return;  // the list shrank under us: hold still until the next switch
    transform().setPosition(view->position());
    transform().setRotation(slerp(transform().rotation(), view->rotation(), 5.0f * dt));
}

float BikeCamera::AdjustLineOfSight(const Vec3& pivot, const Vec3& direction) const {
    PhysicsWorld* world = engine().system<PhysicsWorld>();
    // With no layers chosen nothing can block the view, so the full distance holds without a ray.
    if (!world || lineOfSightMask == kNoLayers) return distance;
    RaycastHit hit;
    if (world->raycast(pivot, direction, distance, lineOfSightMask, hit)) return hit.distance;
    return distance;
}

void BikeCamera::ShowBikeUI() {
    if (!bikeScript) return;
    const BikeControl& b = *bikeScript;
    gearst = b.currentGear;
    if (BikeUI.speedText) BikeUI.speedText->text = std::to_string(static_cast<long long>(b.speed));
    if (BikeUI.GearText) {
        const GearLabel label = gearLabel(b, gearst);
        BikeUI.GearText->text = label.text;
        BikeUI.GearText->color = label.color;
    }
    // 2100 rpm or less rests at -70, 3500 rpm stands at 0, and 8500 rpm or more stops at 250.
    thisAngle = clamp(b.motorRPM / 20.0f - 175.0f, -70.0f, 250.0f);
    if (BikeUI.tachometerNeedle) BikeUI.tachometerNeedle->transform().setRotation(euler(0.0f, 0.0f, -thisAngle));
    // The reserve runs from 0 to 100, so the bar scales from 0 to 1 along its width.
    if (BikeUI.barShiftGUI) BikeUI.barShiftGUI->transform().setLocalScale(Vec3(b.powerShift / 100.0f, 1.0f, 1.0f));
}

void BikeCamera::RestBike() {
    // Presses during the delay are ignored, so the upward push cannot be stacked by hitting the
    // key repeatedly.
    if (restTime != 0.0f) return;
    if (myRigidbody) {
        myRigidbody->addForce(Vec3(0.0f, kRightingForce, 0.0f), ForceMode::Force);
        // Upright, facing where the camera looks.
        myRigidbody->moveRotation(euler(0.0f, transform().eulerAngles().y, 0.0f));
    }
    restTime = kRestDelay;
}

void BikeCamera::PoliceLightSwitch() {
    if (!target) return;
    PoliceLights* lights = target->gameObject().getComponent<PoliceLights>();
    if (!lights) return;
    // The toggle starts from what the lights show: they start on, and the first press must
    // switch them off rather than set them on again.
    PLValue = lights->activeLight ? 1 : 0;
    // Lights that are on go 1, 2, then 0 and switch off; lights that are off go 0, 1 and switch
    // on.
    PLValue += 1;
    if (PLValue > 1) PLValue = 0;
    lights->activeLight = PLValue == 1;
}

// Like the other hooks, does nothing while no bike has been found.
void BikeCamera::BikeAccelForward(float amount) {
    if (bikeScript) bikeScript->accelFwd = amount;
}
void BikeCamera::BikeAccelBack(float amount) {
    if (bikeScript) bikeScript->accelBack = amount;
}
void BikeCamera::BikeSteer(float amount) {
    if (bikeScript) bikeScript->steerAmount = amount;
}
void BikeCamera::BikeHandBrake(bool HBrakeing) {
    if (bikeScript) bikeScript->brake = HBrakeing;
}
void BikeCamera::BikeShift(bool Shifting) {
    if (bikeScript) bikeScript->shift = Shifting;
}

} // namespace skid
