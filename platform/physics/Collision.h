#pragma once
#include "platform/core/Math.h"

namespace skid {

class Collider;
class Rigidbody;
class GameObject;

// One new contact, as seen by the object that receives onCollisionEnter.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    Collider* thisCollider = nullptr;  // the receiver's own collider in the contact
    Vec3 point{0.0f};                  // world contact point (deepest point of the pair)
    Vec3 normal{0.0f, 1.0f, 0.0f};     // unit, pointing from the other collider to the receiver
    Vec3 relativeVelocity{0.0f};       // other's point velocity minus the receiver's, m/s
    // The other collider's body, or nullptr when it is static.
    Rigidbody* rigidbody() const;
    // The other collider's object.
    GameObject& gameObject() const;
};

} // namespace skid
