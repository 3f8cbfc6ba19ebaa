#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "vehicle/HitGround.h"

namespace skid {

class Transform;

// The bike settings record shared by the drive step, the camera, crashes, upgrades and the
// computer riders. Upgrades and computer riders rewrite bikePower, LimitForwardSpeed,
// brakePower and stiffness at run time. Speeds are |v| * 2.7, rpm are revolutions/minute.
struct BikeSetting {
    bool showNormalGizmos = false;
    std::vector<HitGround> hitGround;          // surface table
    Transform* bikerMan = nullptr;             // rider's root object
    std::vector<Transform*> cameraSwitchView;  // camera views of this bike
    Transform* MainBody = nullptr;             // visible body: lean and wheelie
    Transform* bikeSteer = nullptr;            // handlebar and fork (required)
    float maxWheelie = 40.0f;                  // degrees
    float speedWheelie = 30.0f;                // wheelie rise and fall rate
    float slipBrake = 3.0f;                    // rear grip divisor under handbrake with throttle
    float springs = 35000.0f;
    float dampers = 4000.0f;
    float bikePower = 120.0f;                  // engine torque factor
    float shiftPower = 150.0f;                 // engine torque factor while boosting
    float brakePower = 8000.0f;                // brake torque
    Vec3 shiftCentre{0.0f, -0.6f, 0.0f};       // centre of mass while the rider is on, local m
    float maxSteerAngle = 30.0f;               // degrees at low speed; also the steering divisor
    float maxTurn = 1.5f;                      // degrees of lean per degree of smoothed steering
    float shiftDownRPM = 1500.0f;
    float shiftUpRPM = 4000.0f;
    float idleRPM = 700.0f;
    float stiffness = 1.0f;                    // tyre friction stiffness
    bool automaticGear = true;
    std::vector<float> gears{-10.0f, 9.0f, 6.0f, 4.5f, 3.0f, 2.5f};  // 0 is reverse
    float LimitBackwardSpeed = 60.0f;
    float LimitForwardSpeed = 220.0f;          // top speed
};

} // namespace skid
