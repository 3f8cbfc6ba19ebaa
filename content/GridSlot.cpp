/*
 * Moves its object once, at start, along the object's own axes.
 */
#include "content/GridSlot.h"

#include "platform/core/GameObject.h"

namespace skid {

void GridSlot::onStart() {
    Transform& t = transform();
    t.setPosition(t.position() + t.right() * right - t.forward() * back);
}

} // namespace skid
