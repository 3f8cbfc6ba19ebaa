#pragma once
// The rider's suit is one colour spread over the meshes of many bones; the race paints the
// player's skin by giving the renderer "polySurface14" its material. This component sits on
// that renderer's object and gives the same material to every other piece of the suit, so the
// whole suit follows whatever material the skin renderer is given.
#include <vector>

#include "platform/core/Component.h"

namespace skid {

class MeshRenderer;

class RiderSuit : public Component {
public:
    std::vector<MeshRenderer*> pieces;  // the suit's other renderers

protected:
    void onStart() override;
    void lateUpdate() override;

private:
    void follow();
};

} // namespace skid
