/*
 * Builds a track's node list from the object hierarchy, names each node after its index, and reads
 * that index back from a name; the list order is what riders follow.
 */
#include "ai/AI_Path.h"

#include <charconv>
#include <cmath>
#include <string>

#include "ai/Node_Speed_Info.h"
#include "platform/core/GameObject.h"

namespace skid {

namespace {

// Depth first, a parent before its children. An inactive object is skipped together with
// everything below it.
void collectActive(Transform& parent, std::vector<GameObject*>& out) {
    for (Transform* child : parent.children()) {
        GameObject& object = child->gameObject();
        if (!object.activeSelf()) continue;
        out.push_back(&object);
        collectActive(*child, out);
    }
}

} // namespace

void AI_Path::rebuildNodes() {
    nodes.clear();
    collectActive(transform(), nodes);
    for (size_t k = 0; k < nodes.size(); ++k) nodes[k]->setName("Node_" + std::to_string(k));
}

std::vector<Vec4> AI_Path::segmentColors() const {
    using K = Node_Speed_Info::typeOfSpeed;
    std::vector<Vec4> colors;
    Vec4 color = lineColor;
    // The colour is stored before the next node's zone changes it, so a zone on node 1 first shows
    // on segment 1 to 2. Writing k + 1 keeps an empty list from wrapping below zero.
    for (size_t k = 0; k + 1 < nodes.size(); ++k) {
        colors.push_back(color);
        const auto* zone = nodes[k + 1]->getComponent<Node_Speed_Info>();
        if (!zone) {
            color = lineColor;
        } else if (zone->operation == K::Decrease || zone->operation == K::ReverseDec || zone->operation == K::BothDec) {
            const float t = zone->breakTime;
            color = Vec4(t, std::fabs(t - 1.0f), std::fabs(t - 1.0f), 1.0f);
        } else {
            color = Vec4(0.0f, 1.0f, 0.0f, 1.0f);
        }
    }
    return colors;
}

std::optional<int> AI_Path::indexFromName(std::string_view name) {
    constexpr size_t kPrefixLength = 5;
    if (name.size() <= kPrefixLength) return std::nullopt;
    const char* first = name.data() + kPrefixLength;
    const char* last = name.data() + name.size();
    int value = 0;
    auto [end, error] = std::from_chars(first, last, value);
    // The whole rest must be a number that fits an int: "Node_12" gives 12, "Node_3 (1)" nothing.
    // The prefix itself is not compared.
    if (error != std::errc() || end != last) return std::nullopt;
    return value;
}

} // namespace skid
