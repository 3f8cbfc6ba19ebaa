/*
 * Shares the skin renderer's current material with the other pieces, at the start and again late
 * in each frame, so a repaint during play spreads too.
 */
#include "vehicle/RiderSuit.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace skid {

void RiderSuit::onStart() { follow(); }

void RiderSuit::lateUpdate() { follow(); }

void RiderSuit::follow() {
    const MeshRenderer* skin = gameObject().getComponent<MeshRenderer>();
    if (!skin) return;
    for (MeshRenderer* piece : pieces)
        if (piece && piece->material != skin->material) piece->material = skin->material;
}

} // namespace skid
