#include "frontend/GarageRiderMotion.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace skid {

namespace {

constexpr std::string_view kIdlePrefix = "Idle_";

// 0 at the ends of an idle, 1 in its middle: every idle starts and ends in the rest pose.
float envelope(float t) { return std::sin(kPi * clamp01(t)); }

void turn(Transform* limb, const Quat& restRotation, const Vec3& degrees) {
    if (limb) limb->setLocalRotation(restRotation * euler(degrees));
}

} // namespace

std::array<Transform*, 6> GarageRiderMotion::limbs() const { return {hips, head, leftArm, rightArm, leftLeg, rightLeg}; }

void GarageRiderMotion::onStart() {
    const auto all = limbs();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i]) rest_[i] = Rest{all[i]->localRotation(), all[i]->localPosition()};
    haveRest_ = true;
}

const GarageRiderMotion::Rest& GarageRiderMotion::rest(const Transform* limb) const {
    const auto all = limbs();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == limb) return rest_[i];
    return rest_[0];
}

void GarageRiderMotion::Play(std::string_view state) {
    if (state == kRestState) {
        idle_ = -1;
    } else if (state.starts_with(kIdlePrefix) && state.size() == kIdlePrefix.size() + 1 &&
               state.back() >= '0' && state.back() < '0' + kIdles) {
        idle_ = state.back() - '0';
    } else {
        return;
    }
    state_ = std::string(state);
    time_ = 0.0f;
    if (haveRest_) restPose();
}

void GarageRiderMotion::setInteger(std::string_view name, int value) {
    if (name == kParameter) parameter_ = value;
}

int GarageRiderMotion::getInteger(std::string_view name) const { return name == kParameter ? parameter_ : 0; }

void GarageRiderMotion::update() {
    time_ += engine().time().frameDelta;
    if (idle_ < 0) {
        // The controller's one way out of rest: the parameter names an idle.
        if (time_ >= restHold && parameter_ >= 0 && parameter_ < kIdles)
            Play(std::string(kIdlePrefix) + static_cast<char>('0' + parameter_));
        return;
    }
    if (time_ >= idleSeconds) {
        Play(kRestState);
        return;
    }
    pose(idle_, time_ / idleSeconds);
}

void GarageRiderMotion::restPose() {
    const auto all = limbs();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i]) {
            all[i]->setLocalPosition(rest_[i].position);
            all[i]->setLocalRotation(rest_[i].rotation);
        }
}

void GarageRiderMotion::pose(int idle, float t) {
    const float k = envelope(t);
    const float wobble = std::sin(t * 2.0f * kPi * 3.0f);  // three swings an idle
    restPose();
    switch (idle) {
    case 0:  // waves at the camera with the right hand
        turn(rightArm, rest(rightArm).rotation, {0, 0, -150.0f * k + 20.0f * k * wobble});
        break;
    case 1:  // looks round the garage
        turn(head, rest(head).rotation, {0, 55.0f * k * std::sin(t * 2.0f * kPi), 0});
        break;
    case 2:  // stretches both arms up
        turn(leftArm, rest(leftArm).rotation, {0, 0, 140.0f * k});
        turn(rightArm, rest(rightArm).rotation, {0, 0, -140.0f * k});
        turn(head, rest(head).rotation, {-15.0f * k, 0, 0});
        break;
    case 3:  // shifts the weight from one leg to the other
        turn(hips, rest(hips).rotation, {0, 0, 6.0f * k * std::sin(t * 2.0f * kPi)});
        break;
    case 4:  // checks the watch on the left wrist
        turn(leftArm, rest(leftArm).rotation, {-80.0f * k, 0, 30.0f * k});
        turn(head, rest(head).rotation, {25.0f * k, -20.0f * k, 0});
        break;
    default:  // bounces on the knees
        if (hips) hips->setLocalPosition(rest(hips).position - Vec3(0, 0.08f * k * (0.5f + 0.5f * wobble), 0));
        turn(leftLeg, rest(leftLeg).rotation, {-12.0f * k, 0, 0});
        turn(rightLeg, rest(rightLeg).rotation, {-12.0f * k, 0, 0});
        break;
    }
}

} // namespace skid
