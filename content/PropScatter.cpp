#include "content/PropScatter.h"

#include <algorithm>
#include <cmath>

#include "content/ValueNoise.h"

namespace skid {

namespace {

constexpr float kSink = 0.15f;  // m a prop is set into the ground, so no gap shows at its foot
constexpr float kDry = 0.2f;    // m above the water a prop must stand

void scatterRule(const TerrainShape& shape, const WorldProps& rule, uint32_t ruleIndex, float side, float waterLevel,
                 std::vector<ScatteredProp>& out) {
    const CentreLine& line = shape.roads().line();
    const ValueNoise dice(0xabcd1234u + ruleIndex * 7919u + (side > 0.0f ? 1u : 0u));
    const int count = static_cast<int>(line.length() / rule.every);
    for (int k = 0; k < count; ++k) {
        auto roll = [&](int what) { return dice.random(k, what); };
        // Things that stand in rows (containers, lamps) keep to their spacing; the rest is wild.
        const float jitter = PropShapes::facesRoad(rule.kind) ? 0.5f + 0.2f * (roll(0) - 0.5f) : roll(0);
        const float along = (static_cast<float>(k) + jitter) * rule.every;
        const CentreSample s = line.at(along);
        const float edge = shape.edgeOffset(s) * std::cos(s.banking * kDegToRad);
        const float lateral = side * (edge + rule.from + roll(1) * (rule.to - rule.from));
        const Vec3 at = s.position + s.right * lateral;
        const TerrainSample ground = shape.sample(at.x, at.z);
        if (ground.beyond < rule.from - 0.5f) continue;  // nearer another stretch of road
        ScatteredProp prop;
        prop.along = along;
        prop.beyond = ground.beyond;
        prop.side = side;
        PropPlacement& p = prop.place;
        p.kind = rule.kind;
        p.scale = rule.minSize + roll(2) * (rule.maxSize - rule.minSize);
        const float roadYaw = std::atan2(s.forward.x, s.forward.z) * kRadToDeg;
        // +x of a prop points away from the road; free-standing things turn any way.
        p.yaw = !PropShapes::facesRoad(rule.kind) ? roll(3) * 360.0f : roadYaw + (side < 0.0f ? 180.0f : 0.0f) + (roll(3) - 0.5f) * 4.0f;
        p.seed = static_cast<uint32_t>(roll(4) * 16777215.0f) + 1u;
        if (!rule.colors.empty())
            p.colour = rule.colors[std::min(rule.colors.size() - 1, static_cast<size_t>(roll(5) * static_cast<float>(rule.colors.size())))];
        p.base = Vec3(at.x, 0.0f, at.z);
        p.base.y = PropScatter::groundUnder(shape, p);
        if (p.base.y + kSink < waterLevel + kDry) continue;
        // Nothing keeps its footing on a slope steeper than about 50 degrees.
        if (ground.height - (p.base.y + kSink) > PropScatter::kSteepest * PropShapes::footprint(p.kind) * p.scale) continue;
        out.push_back(prop);
    }
}

} // namespace

float PropScatter::groundUnder(const TerrainShape& shape, const PropPlacement& p) {
    const float r = PropShapes::footprint(p.kind) * p.scale;
    float lowest = shape.height(p.base.x, p.base.z);
    for (const Vec2 d : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)})
        lowest = std::min(lowest, shape.height(p.base.x + d.x * r, p.base.z + d.y * r));
    return lowest - kSink;
}

std::vector<ScatteredProp> PropScatter::scatter(const TerrainShape& shape, float waterLevel) {
    std::vector<ScatteredProp> out;
    const auto& rules = shape.world().props;
    for (size_t i = 0; i < rules.size(); ++i) {
        const WorldProps& rule = rules[i];
        if (rule.side != WorldProps::Side::Right) scatterRule(shape, rule, static_cast<uint32_t>(i), -1.0f, waterLevel, out);
        if (rule.side != WorldProps::Side::Left) scatterRule(shape, rule, static_cast<uint32_t>(i), 1.0f, waterLevel, out);
    }
    return out;
}

} // namespace skid
