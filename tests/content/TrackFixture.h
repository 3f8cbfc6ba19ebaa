#pragma once
// A small valid track document that each test bends into the one fault it checks.
#include <nlohmann/json.hpp>

namespace skid::test {

// An S-shaped road of about 345 m, street then dirt: 35 path nodes at 10 m.
inline nlohmann::json smallTrack() {
    using nlohmann::json;
    json points = json::array();
    const float xs[] = {0, 0, 10, 40, 60, 60, 50};
    const float zs[] = {0, 60, 120, 170, 230, 290, 330};
    for (int i = 0; i < 7; ++i) points.push_back({{"pos", {xs[i], zs[i]}}, {"width", 10.0}});
    return json{{"name", "Test Road"},
                {"points", points},
                {"surfaces", json::array({{{"from", 0}, {"surface", "street"}}, {{"from", 3}, {"surface", "dirt"}}})},
                {"verge", {{"width", 2.0}}},
                {"zones", json::array({{{"node", 10}, {"kind", "Decrease"}, {"breakTime", 1.5}},
                                       {{"node", 14}, {"kind", 0}}})},
                {"checkpoints", json::array({12, 24})},
                {"startNode", 1},
                {"endNode", 30}};
}

// A closed loop of about 570 m round a rounded rectangle.
inline nlohmann::json smallLoop() {
    nlohmann::json doc = smallTrack();
    nlohmann::json points = nlohmann::json::array();
    const float xs[] = {0, 0, 40, 100, 140, 140, 100, 40};
    const float zs[] = {0, 100, 150, 150, 100, 0, -50, -50};
    for (int i = 0; i < 8; ++i) points.push_back({{"pos", {xs[i], zs[i]}}});
    doc["points"] = points;
    doc["closed"] = true;
    return doc;
}

} // namespace skid::test
