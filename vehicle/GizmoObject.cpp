/*
 * Redraws the marker each late update from the object's current transform, whose matrix also
 * places and scales the box.
 */
#include "vehicle/GizmoObject.h"

#include "platform/core/Engine.h"
#include "platform/render/DebugDraw.h"

namespace skid {

void GizmoObject::lateUpdate() {
    DebugDraw& draw = DebugDraw::of(engine());
    const Transform& t = transform();
    draw.ray(t.position(), t.forward() * kRayLength, GColor);
    draw.wireBox(t.localToWorld(), Vec3(GSize), GColor);
}

} // namespace skid
