// The bike's drive step. Once per fixed step (dt = 0.02 s), in this order:
//   speed = |v| * 2.7; body mode (roll frozen, centre of mass shiftCentre, or loose when
//   crashed); input; brake lights; automatic gearbox; reversing latch (inverts accel in
//   reverse below speed 100); wantedRPM = 0.9 wantedRPM + 0.1 * 5500 accel;
//   first wheel pass (engine feedback, crash colliders, brakes and rear grip divisor `slip`,
//   rear stiffness = stiffness / slip, boost, wheel spin, ground contact and axle height);
//   engine rpm and drive torque T; second wheel pass (motor torque T + 0.9 previous, i.e. a
//   leaky sum settling at 10 T, speed-limit brake 2000, steer angle); engine sound.
// Once per frame: keyboard gears, lean (steer2, MotorRotation), handlebar, wheelie and the
// roll snap of the rigid body to 0 or 180 degrees.
//
// The torques are sized for heavy wheels (Weight 1000 kg, I = 45 kg m^2): the wheel collider
// keeps that inertia for the tyre's slip only, so a free wheel rolls with the ground and a
// driven or braked one grips at the peak of its curve (see WheelCollider.cpp).
#include "vehicle/BikeControl.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicle/BikeBoost.h"
#include "vehicle/BikeEngine.h"
#include "vehicle/BikeGearbox.h"
#include "vehicle/BikeInputStage.h"

namespace skid {

namespace {
constexpr float kSpeedFactor = 2.7f;         // speed unit per m/s
constexpr float kMaxWantedRPM = 5500.0f;     // throttle rpm demand at full throttle
constexpr float kCoastBrake = 3000.0f;       // brake torque with no throttle
constexpr float kLimitBrake = 2000.0f;       // brake torque at a speed limit
const Vec3 kAirborneCentre{0.0f, 0.2f, 0.0f};
const Vec3 kAirborneForce{0.0f, -10000.0f, 0.0f};
} // namespace

// ---------------------------------------------------------------- set-up

void BikeControl::onCreated() {
    if (bikeSetting.automaticGear) NeutralGear = false;
    myRigidbody = gameObject().getComponent<Rigidbody>();
    SteerRotation = bikeSetting.bikeSteer->localRotation();

    const ConnectWheel& cw = bikeWheels.wheels;
    wheels.clear();
    wheels.push_back(SetWheelComponent(cw.wheelFront, cw.AxleFront, false, bikeSetting.maxSteerAngle, 0.0f));
    wheels.push_back(SetWheelComponent(cw.wheelBack, cw.AxleBack, true, 0.0f, 0.0f));

    // Both colliders in the centre plane whatever the sideways offset of the wheel meshes.
    for (WheelComponent& w : wheels) {
        Transform& t = w.collider->transform();
        const Vec3 p = t.localPosition();
        t.setLocalPosition(Vec3(0.0f, p.y, p.z));
    }
    for (WheelComponent& w : wheels) configureCollider(w);
}

WheelComponent BikeControl::SetWheelComponent(Transform* wheel, Transform* axle, bool drive, float maxSteer,
                                              float /*pos_y*/) {
    GameObject& holder = engine().createObject(wheel->gameObject().name() + "WheelCollider", &transform());
    holder.transform().setPosition(wheel->position());
    holder.transform().setRotation(transform().rotation());
    WheelComponent w;
    w.wheel = wheel;
    w.axle = axle;
    w.drive = drive;
    w.collider = &holder.addComponent<WheelCollider>();
    w.pos_y = holder.transform().localPosition().y;
    w.maxSteer = maxSteer;
    w.startPos = axle->localPosition();
    return w;
}

void BikeControl::configureCollider(WheelComponent& w) const {
    WheelCollider& c = *w.collider;
    c.suspensionDistance = bikeWheels.setting.Distance;
    JointSpring spring = c.suspensionSpring();
    spring.spring = bikeSetting.springs;
    spring.damper = bikeSetting.dampers;
    c.setSuspensionSpring(spring);
    c.radius = bikeWheels.setting.Radius;
    c.mass = bikeWheels.setting.Weight;

    // Extremum values stay as the collider has them.
    WheelFrictionCurve fwd = c.forwardFriction();
    fwd.extremumSlip = 0.4f;
    fwd.asymptoteSlip = 0.8f;
    fwd.asymptoteValue = 0.5f;
    fwd.stiffness = bikeSetting.stiffness;
    c.setForwardFriction(fwd);

    WheelFrictionCurve side = c.sidewaysFriction();
    side.extremumSlip = 0.2f;
    side.asymptoteSlip = 0.5f;
    side.asymptoteValue = 0.75f;
    side.stiffness = bikeSetting.stiffness;
    c.setSidewaysFriction(side);
}

// ---------------------------------------------------------------- gearbox

void BikeControl::ShiftUp() { BikeGearbox::shiftUp(*this, engine().time().timeSinceLevelLoad()); }

void BikeControl::ShiftDown() { BikeGearbox::shiftDown(*this, engine().time().timeSinceLevelLoad()); }

// ---------------------------------------------------------------- fixed step

void BikeControl::fixedUpdate() {
    const float dt = engine().time().deltaTime();
    speed = glm::length(myRigidbody->velocity()) * kSpeedFactor;
    applyBodyMode();
    BikeInputStage::apply(*this, engine().system<Input>());
    effects.brakeLights(*this);
    if (bikeSetting.automaticGear) BikeGearbox::automatic(*this, engine().time().timeSinceLevelLoad());
    applyReversing();
    wantedRPM = 0.9f * wantedRPM + 0.1f * (kMaxWantedRPM * accel);

    float feedbackSum = 0.0f;
    int feedbackCount = 0;
    for (int i = 0; i < static_cast<int>(wheels.size()); ++i) {
        WheelComponent& w = wheels[static_cast<size_t>(i)];
        engineFeedback(w, feedbackSum, feedbackCount);
        crashColliders(w);
        brakesAndGrip(w, i == kRear);
        if (i == kRear) rearGrip(w);
        BikeBoost::step(*this, dt);
        spinWheel(w, dt);
        groundContact(i);
    }
    secondWheelPass(BikeEngine::step(*this, feedbackSum, feedbackCount));
    effects.engineSound(*this);
}

void BikeControl::applyBodyMode() {
    if (crash) {
        myRigidbody->setFreezeRotation(false, false, false);
        myRigidbody->setCenterOfMass(Vec3(0.0f));
    } else {
        myRigidbody->setFreezeRotation(false, false, true);
        myRigidbody->setCenterOfMass(bikeSetting.shiftCentre);
    }
}

void BikeControl::applyReversing() {
    if (speed < 1.0f) Backward = true;
    if (currentGear == 0 && Backward) {
        // Below the reverse limit the rider's brake becomes throttle and throttle becomes brake.
        if (speed < -10.0f * ratio(0)) accel = -accel;
    } else {
        Backward = false;
    }
}

void BikeControl::engineFeedback(const WheelComponent& w, float& sum, int& count) const {
    if (!w.drive) return;
    float contribution = 0.0f;
    if (NeutralGear) {
        contribution = 2.0f * bikeSetting.idleRPM * accel;
    } else if (brake && currentGear <= 1) {
        contribution = accel * bikeSetting.idleRPM;
    } else {
        contribution = w.collider->rpm();
    }
    sum += contribution;
    count += 1;
}

void BikeControl::crashColliders(WheelComponent& w) const {
    // A crashed bike tumbles on its wheel meshes instead of its ray wheels.
    w.collider->setEnabled(!crash);
    if (Collider* meshCollider = w.wheel->gameObject().getComponent<Collider>()) meshCollider->setEnabled(crash);
}

void BikeControl::brakesAndGrip(WheelComponent& w, bool rear) {
    if (!brake && accel >= 0.0f) {
        w.collider->brakeTorque = accel == 0.0f ? kCoastBrake : 0.0f;
        slip = lerp(slip, 1.0f, 0.02f);
        w_rotate = w.rotation;
    } else if (accel < 0.0f || (brake && rear)) {
        if (brake && accel > 0.0f) {
            slip = lerp(slip, bikeSetting.slipBrake, accel * 0.01f);  // handbrake with throttle: slide
        } else {
            slip = lerp(slip, 1.0f, speed > 1.0f ? 0.002f : 0.02f);
        }
        wantedRPM = 0.0f;
        w.collider->brakeTorque = bikeSetting.brakePower;
        w.rotation = w_rotate;
    }
    // Handbrake without brake input on the front wheel keeps its brake torque.
}

void BikeControl::rearGrip(WheelComponent& w) const {
    const float k = bikeSetting.stiffness / slip;
    WheelFrictionCurve fwd = w.collider->forwardFriction();
    fwd.stiffness = k;
    w.collider->setForwardFriction(fwd);
    WheelFrictionCurve side = w.collider->sidewaysFriction();
    side.stiffness = k;
    w.collider->setSidewaysFriction(side);
}

void BikeControl::spinWheel(WheelComponent& w, float dt) {
    w.rotation = wrap360(w.rotation + dt * w.collider->rpm() * 360.0f / 60.0f);
    w.wheel->setLocalRotation(euler(w.rotation, 0.0f, 0.0f));
}

void BikeControl::groundContact(int index) {
    WheelComponent& w = wheels[static_cast<size_t>(index)];
    const float travel = bikeWheels.setting.Distance;
    const Vec3 p = w.axle->localPosition();
    WheelHit hit;
    const bool hasHit = w.collider->getGroundHit(hit);
    // During a wheelie the front wheel is shown lifted even while its ray still touches.
    const bool touching = hasHit && (index == kRear || Wheelie == 0.0f);
    float y = 0.0f;
    if (touching) {
        effects.wheelTouching(*this, index, hit);
        const float d = glm::dot(w.wheel->position() - hit.point, transform().up());
        y = clamp(p.y - (d - w.collider->radius), w.startPos.y - travel, w.startPos.y + travel);
        myRigidbody->angularDrag = crash ? 0.0f : 10.0f;
        grounded = true;
        effects.skidmarks(*this, index, true);
    } else {
        grounded = false;
        effects.skidmarks(*this, index, false);
        effects.wheelNotTouching(*this, index);
        y = w.startPos.y - travel;
        if (!wheels[kFront].collider->isGrounded() && !wheels[kRear].collider->isGrounded()) {
            myRigidbody->setCenterOfMass(kAirborneCentre);
            myRigidbody->angularDrag = 1.0f;
            myRigidbody->addForce(kAirborneForce, ForceMode::Force);
        }
    }
    w.axle->setLocalPosition(Vec3(p.x, y, p.z));
}

void BikeControl::secondWheelPass(float driveTorque) {
    const BikeSetting& s = bikeSetting;
    for (WheelComponent& w : wheels) {
        WheelCollider& c = *w.collider;
        if (w.drive) {
            const bool underLimit = (speed < s.LimitForwardSpeed && currentGear > 0) ||
                                    (speed < s.LimitBackwardSpeed && currentGear == 0);
            if (std::fabs(c.rpm()) > std::fabs(wantedRPM)) {
                c.motorTorque = 0.0f;  // spinning faster than the throttle asks (or braking)
            } else if (brake || accel == 0.0f || NeutralGear) {
                c.motorTorque = 0.0f;
            } else if (underLimit) {
                c.motorTorque = driveTorque + 0.9f * c.motorTorque;  // settles at ten times T
            } else {
                c.motorTorque = 0.0f;
                c.brakeTorque = kLimitBrake;
            }
        }
        c.steerAngle = steer * w.maxSteer / clamp(speed / s.maxSteerAngle, 1.0f, s.maxSteerAngle);
    }
}

// ---------------------------------------------------------------- per frame

void BikeControl::update() {
    const float dt = engine().time().deltaTime();
    keyboardGears();
    steer2 = lerpAngle(steer2, -steer * bikeSetting.maxSteerAngle, 10.0f * dt);
    MotorRotation = lerpAngle(MotorRotation, steer2 * bikeSetting.maxTurn * clamp01(speed / 100.0f), 5.0f * dt);
    if (bikeSetting.bikeSteer)
        bikeSetting.bikeSteer->setLocalRotation(SteerRotation * euler(0.0f, wheels[kFront].collider->steerAngle, 0.0f));
    if (!crash) {
        leanAndWheelie(dt);
    } else {
        bikeSetting.MainBody->setLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
        Wheelie = 0.0f;
    }
}

void BikeControl::keyboardGears() {
    if (!activeControl || bikeSetting.automaticGear) return;
    const Input* input = engine().system<Input>();
    if (!input) return;
    if (input->keyPressed(Key::PageUp)) ShiftUp();
    if (input->keyPressed(Key::PageDown)) ShiftDown();
}

void BikeControl::leanAndWheelie(float dt) {
    const float z = wrap360(transform().eulerAngles().z);
    flipRotate = (z > 90.0f && z < 270.0f) ? 180.0f : 0.0f;

    // The limit applies before this frame's rise, so the pitch may pass it by one frame.
    Wheelie = clamp(Wheelie, 0.0f, bikeSetting.maxWheelie);
    if (shifting) {
        Wheelie += bikeSetting.speedWheelie * dt / (speed / 50.0f);  // rears up faster when slower
    } else {
        Wheelie = approach(Wheelie, 0.0f, 2.0f * bikeSetting.speedWheelie * dt * 1.3f);
    }

    const float lz = transform().localEulerAngles().z;
    deltaRotation1 = euler(-Wheelie, 0.0f, flipRotate - lz + MotorRotation);
    deltaRotation2 = euler(0.0f, 0.0f, flipRotate - lz);
    // Roll goes back to 0 (upright) or 180 (upside down); righting is the crash recovery's job.
    myRigidbody->moveRotation(myRigidbody->rotation() * deltaRotation2);
    bikeSetting.MainBody->setLocalRotation(deltaRotation1);
}

void BikeControl::onCollisionEnter(const Collision&) { effects.collision(*this); }

} // namespace skid
