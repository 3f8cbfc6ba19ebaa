#pragma once
// A rider's place on the starting grid: riders all start at the start node, which would put
// their bodies inside one another, so each one steps aside and back from it once its driver
// has placed it there. Add it after the driver so its first run comes second.
//
// The driver stands the bike 1 m above the node and points it at the next node, which
// pitches it nose down; stepping back along that pitched forward axis lifted the back rows
// 0.6 m more, and the drop onto the road kicked the bikes up to speed 50 before the start.
// So the slot steps along the level ground, levels the bike and sets it down on the road at
// the height its wheels carry it at rest.
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace skid {

class GridSlot : public Component {
public:
    float right = 0.0f;  // m to the right of the start node, in the riding direction
    float back = 0.0f;   // m behind it

    // Height of the object's origin above level ground with the bike standing on its wheel
    // colliders at rest (springs compressed by the body's weight, shared evenly between the
    // wheels); nothing when the object has no sprung wheels or no body.
    static std::optional<float> restHeight(GameObject& bike, float gravity);
    // Steps from where the bike stands now (its start node) to its slot, level and at rest.
    void place();

protected:
    void onStart() override { place(); }

private:
    // Height of the road under `at`, skipping any bikes in the way; nothing if there is no road.
    std::optional<float> groundBelow(const Vec3& at) const;
};

} // namespace skid
