#include "race/GridSlot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace skid {

namespace {

constexpr float kProbeAbove = 2.0f;  // m above the slot that the road probe starts
constexpr float kProbeDepth = 6.0f;  // m it reaches down
constexpr int kMostBikesInTheWay = 8;

} // namespace

std::optional<float> GridSlot::restHeight(GameObject& bike, float gravity) {
    const Rigidbody* body = bike.getComponent<Rigidbody>();
    const std::vector<WheelCollider*> wheels = bike.getComponentsInChildren<WheelCollider>();
    if (!body || wheels.empty()) return std::nullopt;
    const float load = body->mass * gravity / static_cast<float>(wheels.size());  // N per wheel
    float sum = 0.0f;
    for (const WheelCollider* w : wheels) {
        const JointSpring spring = w->suspensionSpring();
        if (spring.spring <= 0.0f) return std::nullopt;
        // Compression at rest: the spring pushes k·(c - t·D) and carries the wheel's load;
        // the wheel centre hangs D - c below its mount and the tyre touches one radius lower.
        const float travel = w->suspensionDistance;
        const float compression = std::min(travel, spring.targetPosition * travel + load / spring.spring);
        const float mount = w->transform().position().y - bike.transform().position().y;
        sum += -mount + (travel - compression) + w->radius;
    }
    return sum / static_cast<float>(wheels.size());
}

std::optional<float> GridSlot::groundBelow(const Vec3& at) const {
    PhysicsWorld* world = engine().system<PhysicsWorld>();
    if (!world) return std::nullopt;
    const Vec3 down(0.0f, -1.0f, 0.0f);
    Vec3 from = at + Vec3(0.0f, kProbeAbove, 0.0f);
    float reach = kProbeDepth;
    for (int i = 0; i <= kMostBikesInTheWay; ++i) {
        RaycastHit hit;
        if (!world->raycast(from, down, reach, kAllLayers, hit)) return std::nullopt;
        if (!hit.rigidbody()) return hit.point.y;
        // A bike (this one or a neighbour still where it was built): look on below it.
        const float past = hit.distance + 0.01f;
        from += down * past;
        reach -= past;
        if (reach <= 0.0f) return std::nullopt;
    }
    return std::nullopt;
}

void GridSlot::place() {
    if (!std::isfinite(right) || !std::isfinite(back)) {
        engine().log().error("GridSlot: the slot offset is not a number; the bike stays on the start node");
        return;
    }
    Transform& t = transform();
    Vec3 ahead = t.forward();
    ahead.y = 0.0f;
    if (!(glm::length(ahead) > 1e-4f)) return;  // standing on its nose or not a number
    const Quat level = lookRotation(glm::normalize(ahead));
    Vec3 at = t.position() + level * Vec3(right, 0.0f, -back);

    const PhysicsWorld* world = engine().system<PhysicsWorld>();
    const float gravity = world ? glm::length(world->gravity()) : 9.81f;
    t.setRotation(level);  // the rest height is measured on the level bike
    const std::optional<float> ground = groundBelow(at);
    const std::optional<float> rest = restHeight(gameObject(), gravity);
    if (ground && rest) at.y = *ground + *rest;
    t.setPositionAndRotation(at, level);
    // Whatever the body picked up where it was built (a step of fall, a push from a
    // neighbour) would carry over to the grid.
    if (Rigidbody* body = gameObject().getComponent<Rigidbody>()) {
        body->setVelocity(Vec3(0.0f));
        body->setAngularVelocity(Vec3(0.0f));
    }
}

} // namespace skid
