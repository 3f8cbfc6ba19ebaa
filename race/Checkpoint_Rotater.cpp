/*
 * Spins a marker by a local turn scaled with frame time: 0.5 s at speed 40 gives -20 degrees.
 */
#include "race/Checkpoint_Rotater.h"

#include "platform/core/Engine.h"

namespace skid {

void Checkpoint_Rotater::update() {
    transform().setLocalRotation(transform().localRotation() * euler(0.0f, 0.0f, -speed * engine().time().deltaTime()));
}

} // namespace skid
