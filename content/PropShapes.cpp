/*
 * Draws scenery props from simple solids, appended to batches the caller supplies. A table maps
 * each kind's name to its footprint, its stance towards the road and two drawing functions, a
 * detailed one for near and a cheaper or identical one for far. near() and far() look the kind up
 * and wrap the placement in a Look, which gives the drawing function its transform and its
 * repeatable random numbers. The drawing functions work in metres at scale 1, with y = 0 at the
 * placement's base.
 */
#include "content/PropShapes.h"

#include <array>
#include <functional>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "content/ValueNoise.h"

namespace skid {

namespace {

// What a drawing function needs to know about one prop. It keeps a reference to the placement, so
// it must not outlive it. The matrix scales first, then turns, then moves, so a shape is built
// around its own origin. The noise is seeded from the placement, so a prop comes out the same each
// time it is drawn, near or far.
struct Look {
    const PropPlacement& p;
    Mat4 m;
    ValueNoise n;
    explicit Look(const PropPlacement& placement)
        : p(placement),
          m(glm::scale(glm::translate(Mat4(1.0f), placement.base) * glm::mat4_cast(euler(0.0f, placement.yaw, 0.0f)),
                       Vec3(placement.scale))),
          n(placement.seed) {}
    // 0 ... 1, the same for the same prop and index.
    float pick(int i) const { return n.random(i, 7); }
    // The kind's colour `c`, or the placement's, a little lighter or darker per prop.
    Vec4 tone(const Vec3& c, int i = 0) const {
        // Pure black means "no colour given", so a placement cannot ask for black. The factor
        // below runs from 0.86 to 1.14.
        const Vec3 base = p.colour == Vec3(0.0f) ? c : p.colour;
        return Vec4(base * (0.86f + 0.28f * pick(i)), 1.0f);
    }
    // The offset is in the prop's own space: 1.4 up on a prop of scale 2 ends 2.8 m above its
    // base.
    Mat4 at(const Vec3& offset) const { return glm::translate(m, offset); }
};

const Vec3 kBark{0.30f, 0.21f, 0.13f};
const Vec3 kRock{0.50f, 0.41f, 0.33f};

// The lower cone spans 1.4 to 5.8 and hides the trunk's top at 2.2; the upper one starts inside it
// at 4.2 and ends at 8.6. The far version's single cone ends at 8.6 as well and takes the same
// tone index, so height and tint hold when one replaces the other.
void pine(const Look& l, ShapeBatch& b) {
    b.frustum(l.m, 0.22f, 0.12f, 2.2f, 4, l.tone(kBark));
    const Vec4 needles = l.tone({0.10f, 0.27f, 0.14f}, 1);
    b.frustum(l.at({0, 1.4f, 0}), 2.0f, 0.0f, 4.4f, 6, needles);
    b.frustum(l.at({0, 4.2f, 0}), 1.35f, 0.0f, 4.2f, 6, needles * Vec4(1.12f, 1.12f, 1.12f, 1.0f));
}

void broadleaf(const Look& l, ShapeBatch& b) {
    b.frustum(l.m, 0.30f, 0.20f, 4.2f, 4, l.tone(kBark));
    const Vec4 leaves = l.tone({0.20f, 0.42f, 0.16f}, 1);
    b.lump(l.m, {0, 5.6f, 0}, {5.0f, 4.2f, 5.0f}, l.p.seed, leaves);
    // The next seed gives the upper lump its own shape, and the tint lightens it while leaving
    // alpha at 1.
    b.lump(l.m, {0.9f, 6.9f, 0.4f}, {3.6f, 3.0f, 3.6f}, l.p.seed + 1, leaves * Vec4(1.1f, 1.1f, 1.1f, 1.0f));
}

void bush(const Look& l, ShapeBatch& b) { b.lump(l.m, {0, 0.55f, 0}, {1.8f, 1.3f, 1.8f}, l.p.seed, l.tone({0.18f, 0.38f, 0.15f})); }

void fern(const Look& l, ShapeBatch& b) {
    const Vec4 green = l.tone({0.30f, 0.50f, 0.20f});
    b.lump(l.m, {0, 0.25f, 0}, {1.5f, 0.6f, 1.5f}, l.p.seed, green);
    b.lump(l.m, {0.7f, 0.2f, 0.4f}, {0.9f, 0.45f, 0.9f}, l.p.seed + 1, green * Vec4(0.9f, 0.9f, 0.9f, 1.0f));
}

void boulder(const Look& l, ShapeBatch& b) {
    b.lump(l.m, {0, 0.9f, 0}, {3.2f, 2.4f, 3.0f}, l.p.seed, l.tone(kRock), true);
}

// A pillar of stacked rock bands, each narrower than the one below, with a cap.
void spire(const Look& l, ShapeBatch& b) {
    static const std::array<Vec3, 3> kBands{Vec3(0.62f, 0.36f, 0.22f), Vec3(0.74f, 0.50f, 0.32f), Vec3(0.52f, 0.30f, 0.20f)};
    // A pick of 0.5 gives 4 + 1 = 5 tiers. The index blocks 10, 20 and 30 onwards keep the rolls
    // for height, taper and tone apart; reusing an index would repeat its number.
    const int tiers = 4 + static_cast<int>(l.pick(3) * 3.0f);
    float y = 0.0f, r = 3.2f;
    for (int i = 0; i < tiers; ++i) {
        const float h = 2.6f + 1.8f * l.pick(10 + i);
        const float top = r * (0.78f + 0.12f * l.pick(20 + i));
        b.frustum(l.at({0, y, 0}), r, top, h, 6, l.tone(kBands[static_cast<size_t>(i) % kBands.size()], 30 + i));
        y += h;
        // The next band starts at the radius where this one ended, so the pillar's sides meet
        // without a step.
        r = top;
    }
    b.lump(l.m, {0, y, 0}, {2.2f * r, 1.2f * r, 2.2f * r}, l.p.seed, l.tone(kBands[0], 40));
}

// A wide block of layered rock: a few flat-topped bands, each set back a little from the one
// below, the whole leaning into the land behind it (+x).
void mesa(const Look& l, ShapeBatch& b) {
    static const std::array<Vec3, 4> kBands{Vec3(0.64f, 0.37f, 0.23f), Vec3(0.78f, 0.54f, 0.35f), Vec3(0.56f, 0.31f, 0.20f),
                                            Vec3(0.84f, 0.64f, 0.44f)};
    const int tiers = 4 + static_cast<int>(l.pick(3) * 4.0f);
    // Starts 1 m below the base so that uneven ground does not show a gap under the block.
    float y = -1.0f, width = 16.0f, depth = 10.0f + 6.0f * l.pick(4), back = 0.0f;
    for (int i = 0; i < tiers; ++i) {
        const float h = 2.5f + 2.0f * l.pick(10 + i);
        b.box(l.m, {back, y + 0.5f * h, 0}, {depth, h, width}, l.tone(kBands[static_cast<size_t>(i) % kBands.size()], 30 + i));
        y += h;
        // Moves the next band's centre away from the road. With a depth of 10 and the smallest
        // shift, the front face goes from -5 to -3.6 while the rear only goes from 5 to 5.2, which
        // gives steps in front and a nearly upright back.
        back += 0.8f + 1.2f * l.pick(20 + i);
        width *= 0.86f + 0.1f * l.pick(40 + i);
        depth *= 0.88f;
    }
}

// `arms` is false for the far version, which is just a four-sided stem in the same green.
void cactus(const Look& l, ShapeBatch& b, bool arms) {
    const Vec4 green = l.tone({0.22f, 0.40f, 0.20f});
    b.frustum(l.m, 0.32f, 0.26f, 4.2f, arms ? 6 : 4, green);
    if (!arms) return;
    const float h1 = 1.6f + 0.8f * l.pick(1), h2 = 2.2f + 0.8f * l.pick(2);
    // The stub spans x 0.15 to 0.95, so it starts inside the stem and ends inside the upright
    // below. The upright begins 0.1 under the stub's centre, within its thickness, which closes
    // the elbow. The other arm is joined the same way.
    b.box(l.m, {0.55f, h1, 0}, {0.8f, 0.36f, 0.36f}, green);
    b.frustum(l.at({0.9f, h1 - 0.1f, 0}), 0.2f, 0.17f, 1.5f, 5, green);
    b.box(l.m, {-0.5f, h2, 0}, {0.7f, 0.32f, 0.32f}, green);
    b.frustum(l.at({-0.8f, h2 - 0.1f, 0}), 0.18f, 0.15f, 1.2f, 5, green);
}

void shrub(const Look& l, ShapeBatch& b) { b.lump(l.m, {0, 0.4f, 0}, {1.3f, 0.8f, 1.3f}, l.p.seed, l.tone({0.46f, 0.42f, 0.22f})); }

// One to three shipping containers, one on another, each of its own colour.
void containers(const Look& l, ShapeBatch& b, bool doors) {
    static const std::array<Vec3, 6> kPaint{Vec3(0.70f, 0.22f, 0.16f), Vec3(0.15f, 0.30f, 0.60f), Vec3(0.18f, 0.45f, 0.25f),
                                            Vec3(0.85f, 0.45f, 0.12f), Vec3(0.55f, 0.57f, 0.60f), Vec3(0.82f, 0.78f, 0.70f)};
    // Multiplying by 2.99 rather than 3 keeps the result at three or fewer even for a pick of
    // exactly 1. The paint index below uses 5.99 for the same reason, where 6 would run past the
    // array.
    const int high = 1 + static_cast<int>(l.pick(0) * 2.99f);
    for (int k = 0; k < high; ++k) {
        // Paint comes from this list, not from tone(), so a colour set on the placement has no
        // effect on containers.
        const Vec3 paint = kPaint[static_cast<size_t>(l.pick(1 + k) * 5.99f)];
        const Vec4 c(paint * (0.9f + 0.2f * l.pick(10 + k)), 1.0f);
        // Centres are 2.6 apart and boxes 2.55 high, which leaves a 0.05 seam between stacked
        // containers.
        const float y = 1.3f + 2.6f * static_cast<float>(k);
        b.box(l.m, {0, y, 0}, {2.44f, 2.55f, 12.2f}, c);
        // The container ends at z = 6.1 and this panel reaches 6.16, so its face stands proud and
        // does not flicker against the end wall.
        if (doors) b.box(l.m, {0, y, 6.12f}, {2.3f, 2.3f, 0.08f}, c * Vec4(0.7f, 0.7f, 0.7f, 1.0f));
    }
}

// A quay crane: four legs, a portal, a long boom reaching out over the water (+x) and the
// machinery house on top.
void crane(const Look& l, ShapeBatch& b) {
    const Vec4 paint = l.tone(l.pick(0) < 0.5f ? Vec3(0.78f, 0.20f, 0.12f) : Vec3(0.16f, 0.34f, 0.62f));
    const Vec4 white(0.88f, 0.88f, 0.86f, 1.0f);
    for (float x : {-8.0f, 8.0f})
        for (float z : {-6.0f, 6.0f}) b.box(l.m, {x, 17.0f, z}, {1.1f, 34.0f, 1.1f}, paint);
    for (float z : {-6.0f, 6.0f}) b.box(l.m, {0, 31.0f, z}, {17.0f, 1.6f, 1.4f}, paint);
    b.box(l.m, {0, 12.0f, 0}, {17.0f, 1.0f, 1.0f}, paint);
    // Centred at x = 12 and 62 long, the boom runs from -19 to 43, far past the legs at 8 on the
    // +x side.
    b.box(l.m, {12.0f, 37.0f, 0}, {62.0f, 2.4f, 3.0f}, paint);
    b.box(l.m, {-3.0f, 41.0f, 0}, {9.0f, 5.0f, 9.0f}, white);
    b.box(l.m, {2.0f, 34.5f, 0}, {3.0f, 2.6f, 3.0f}, white);
}

void bollard(const Look& l, ShapeBatch& b) {
    // Post and cap use the same tone index, so their shades match.
    b.frustum(l.m, 0.22f, 0.18f, 0.8f, 6, l.tone({0.14f, 0.14f, 0.16f}));
    b.lump(l.m, {0, 0.82f, 0}, {0.44f, 0.2f, 0.44f}, l.p.seed, l.tone({0.14f, 0.14f, 0.16f}));
}

// A street lamp whose arm reaches back towards the road (-x).
void lamp(const Look& l, ShapeBatch& b, ShapeBatch* glow) {
    const Vec4 grey = l.tone({0.36f, 0.37f, 0.40f});
    b.frustum(l.m, 0.13f, 0.09f, 7.5f, glow ? 6 : 4, grey);
    // A null `glow` marks the far version: a four-sided pole with neither arm nor light.
    if (!glow) return;
    b.box(l.m, {-1.0f, 7.4f, 0}, {2.1f, 0.14f, 0.14f}, grey);
    // The light goes into its own batch so the caller can draw it differently from the solid
    // parts. Its colour is fixed, not toned per prop.
    glow->box(l.m, {-1.9f, 7.3f, 0}, {0.9f, 0.18f, 0.42f}, {1.0f, 0.95f, 0.82f, 1.0f});
}

void shed(const Look& l, ShapeBatch& b, bool door) {
    static const std::array<Vec3, 3> kWalls{Vec3(0.62f, 0.64f, 0.66f), Vec3(0.58f, 0.47f, 0.37f), Vec3(0.45f, 0.52f, 0.58f)};
    const Vec4 wall = l.tone(kWalls[static_cast<size_t>(l.pick(0) * 2.99f)]);
    b.box(l.m, {0, 4.5f, 0}, {24.0f, 9.0f, 40.0f}, wall);
    b.roof(l.m, {0, 9.0f, 0}, 24.0f, 40.0f, 3.0f, wall * Vec4(0.7f, 0.7f, 0.7f, 1.0f));
    // The wall facing the road is at x = -12. The door spans -12.1 to -12.0, so it lies just
    // outside the wall and stays visible.
    if (door) b.box(l.m, {-12.05f, 3.2f, 0}, {0.1f, 6.4f, 9.0f}, {0.25f, 0.26f, 0.28f, 1.0f});
}

// One row of the table. `footprint` is a radius in metres at scale 1, so callers multiply it by
// the prop's scale. `near` also receives the glow batch, while `far` can only add solid shapes.
struct Kind {
    bool facesRoad;  // stands square to the road (+x away from it) rather than at any angle
    float footprint;
    std::function<void(const Look&, ShapeBatch&, ShapeBatch&)> near;
    std::function<void(const Look&, ShapeBatch&)> far;  // empty: not drawn far
};

// Built on the first call and kept for the run. A new kind needs one row here, and its name then
// works in the lookups below.
const std::map<std::string, Kind>& table() {
    static const std::map<std::string, Kind> kKinds{
        {"pine", {false, 2.0f, [](const Look& l, ShapeBatch& b, ShapeBatch&) { pine(l, b); },
                  [](const Look& l, ShapeBatch& b) { b.frustum(l.at({0, 0.6f, 0}), 1.9f, 0.0f, 8.0f, 4, l.tone({0.10f, 0.27f, 0.14f}, 1)); }}},
        {"broadleaf", {false, 2.5f, [](const Look& l, ShapeBatch& b, ShapeBatch&) { broadleaf(l, b); },
                       [](const Look& l, ShapeBatch& b) { b.blob(l.m, {0, 5.8f, 0}, {5.5f, 5.0f, 5.5f}, l.tone({0.20f, 0.42f, 0.16f}, 1)); }}},
        {"bush", {false, 0.9f, [](const Look& l, ShapeBatch& b, ShapeBatch&) { bush(l, b); }, {}}},
        {"fern", {false, 0.8f, [](const Look& l, ShapeBatch& b, ShapeBatch&) { fern(l, b); }, {}}},
        {"boulder", {false, 1.6f, [](const Look& l, ShapeBatch& b, ShapeBatch&) { boulder(l, b); },
                     [](const Look& l, ShapeBatch& b) { b.blob(l.m, {0, 0.9f, 0}, {3.2f, 2.4f, 3.0f}, l.tone(kRock)); }}},
        {"spire", {false, 3.2f, [](const Look& l, ShapeBatch& b, ShapeBatch&) { spire(l, b); },
                   [](const Look& l, ShapeBatch& b) { spire(l, b); }}},
        {"mesa", {true, 8.0f, [](const Look& l, ShapeBatch& b, ShapeBatch&) { mesa(l, b); },
                  [](const Look& l, ShapeBatch& b) { mesa(l, b); }}},
        {"cactus", {false, 0.6f, [](const Look& l, ShapeBatch& b, ShapeBatch&) { cactus(l, b, true); },
                    [](const Look& l, ShapeBatch& b) { cactus(l, b, false); }}},
        {"shrub", {false, 0.6f, [](const Look& l, ShapeBatch& b, ShapeBatch&) { shrub(l, b); }, {}}},
        {"containers", {true, 6.2f, [](const Look& l, ShapeBatch& b, ShapeBatch&) { containers(l, b, true); },
                        [](const Look& l, ShapeBatch& b) { containers(l, b, false); }}},
        {"crane", {true, 9.0f, [](const Look& l, ShapeBatch& b, ShapeBatch&) { crane(l, b); },
                   [](const Look& l, ShapeBatch& b) { crane(l, b); }}},
        {"bollard", {true, 0.25f, [](const Look& l, ShapeBatch& b, ShapeBatch&) { bollard(l, b); }, {}}},
        {"lamp", {true, 0.2f, [](const Look& l, ShapeBatch& b, ShapeBatch& g) { lamp(l, b, &g); },
                  [](const Look& l, ShapeBatch& b) { lamp(l, b, nullptr); }}},
        {"shed", {true, 20.0f, [](const Look& l, ShapeBatch& b, ShapeBatch&) { shed(l, b, true); },
                  [](const Look& l, ShapeBatch& b) { shed(l, b, false); }}},
    };
    return kKinds;
}

} // namespace

const std::vector<std::string>& PropShapes::kinds() {
    static const std::vector<std::string> kNames = [] {
        std::vector<std::string> names;
        // The map is sorted, so the names come out in alphabetical order, not in the table's
        // order.
        for (const auto& [name, kind] : table()) names.push_back(name);
        return names;
    }();
    return kNames;
}

float PropShapes::footprint(const std::string& kind) {
    const auto it = table().find(kind);
    // An unknown kind gets a radius of 0, which reduces ground checks around it to a single point.
    return it == table().end() ? 0.0f : it->second.footprint;
}

bool PropShapes::facesRoad(const std::string& kind) {
    const auto it = table().find(kind);
    return it != table().end() && it->second.facesRoad;
}

// Appends to both batches without clearing them, so many props can share a pair. An unknown kind
// adds nothing.
void PropShapes::near(const PropPlacement& p, ShapeBatch& solid, ShapeBatch& glow) {
    const auto it = table().find(p.kind);
    if (it != table().end()) it->second.near(Look(p), solid, glow);
}

void PropShapes::far(const PropPlacement& p, ShapeBatch& solid) {
    const auto it = table().find(p.kind);
    // Small kinds such as "bush" leave `far` empty. Calling an empty std::function throws, so it
    // is tested first; near() needs no such test because every row fills `near`.
    if (it != table().end() && it->second.far) it->second.far(Look(p), solid);
}

} // namespace skid
