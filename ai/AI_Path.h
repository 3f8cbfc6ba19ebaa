#pragma once
// The node path a track gives its riders: marker objects laid along the road in riding order.
// The computer riders steer node to node, the player's tracker and the standings count riders
// by node index, and a level's start and end are node indices.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace skid {

class GameObject;

class AI_Path : public Component {
public:
    // Colour of the path drawing in a designer's view; not used in play.
    Vec4 lineColor{1.0f, 1.0f, 1.0f, 1.0f};
    // The nodes in riding order; node k is named "Node_" + k.
    std::vector<GameObject*> nodes;

    // The drawing step of the level tools: every active object below this one, in hierarchy
    // order, becomes a node and is renamed after its list index.
    void rebuildNodes();

    // Colours of the path drawing, one per segment (node k to k + 1): the first in lineColor,
    // each later one set by the zone of the node it starts from: lineColor without a zone,
    // (breakTime, |breakTime - 1|, |breakTime - 1|, 1) for a braking kind (Decrease,
    // ReverseDec, BothDec), green for any other kind. For debug drawing only.
    std::vector<Vec4> segmentColors() const;

    // The index a node name carries: the characters after the five-character prefix, read as
    // a decimal integer. Nothing for a name that does not carry one.
    static std::optional<int> indexFromName(std::string_view name);
};

} // namespace skid
