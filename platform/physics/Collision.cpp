/*
 * Looks up the other side of a contact; gameObject() needs collider set, rigidbody() accepts null.
 */
#include "platform/physics/Collision.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace skid {

Rigidbody* Collision::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

GameObject& Collision::gameObject() const { return collider->gameObject(); }

} // namespace skid
