/*
 * Checks where ClearSpot::near puts a bike that goes back to a path node while other bikes may
 * stand around it. Each test builds bikes at chosen points, flushes the lifecycle so that they are
 * in the engine, then compares the returned position with the expected one. No frame is run in
 * between, so the layout asked about is the one that was built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/ClearSpot.h"
#include "platform/core/Engine.h"
#include "vehicle/BikeFactory.h"

namespace skid {
namespace {

// Riders put back at a node riding along +Z: the spot is the node until other bikes stand
// there, then beside it, then a row behind; never inside another bike.
TEST(ClearSpot, PutsARiderWhereNoOtherBikeStands) {
    const Vec3 node(0.0f, 1.0f, 100.0f), ahead(0.0f, 0.0f, 1.0f);
    const float side = ClearSpot::kSide, row = ClearSpot::kRow;
    struct Case {
        const char* what;
        std::vector<Vec3> others;
        Vec3 spot;
    };
    // Riding along +Z, the right side is +X and is tried before the left. The last bike stands 5 m
    // above the node (y 6 against 1), so height does not free a spot.
    const std::vector<Case> cases{
        {"nobody near", {Vec3(0, 0, 80)}, node},
        {"a bike on the node", {Vec3(0.3f, 0.5f, 100.5f)}, node + Vec3(side, 0, 0)},
        {"the node and its right taken", {Vec3(0, 0, 100), Vec3(side, 0, 100)}, node - Vec3(side, 0, 0)},
        {"the whole row taken", {Vec3(0, 0, 100), Vec3(side, 0, 100), Vec3(-side, 0, 100)}, node - Vec3(0, 0, row)},
        {"a bike high above is still in the way", {Vec3(0, 6, 100)}, node + Vec3(side, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh engine per case, or bikes of earlier cases would still take up spots.
        Engine engine;
        engine.log().setEcho(false);
        // The rider's own bike stands exactly on the node, yet the first case expects the node: it
        // must not block itself.
        const BikeParts self = BikeFactory::build(engine, BikeDescription{}, node, Quat(1, 0, 0, 0), "Self");
        for (size_t i = 0; i < c.others.size(); ++i)
            BikeFactory::build(engine, BikeDescription{}, c.others[i], Quat(1, 0, 0, 0), "Other" + std::to_string(i));
        engine.flushLifecycle();
        const Vec3 spot = ClearSpot::near(engine, *self.root, node, ahead);
        EXPECT_LT(glm::length(spot - c.spot), 1e-4f) << spot.x << " " << spot.y << " " << spot.z;
    }
}

TEST(ClearSpot, WithoutAHeadingOrAFreeSpotItIsTheNode) {
    Engine engine;
    engine.log().setEcho(false);
    const Vec3 node(0.0f, 1.0f, 0.0f);
    const BikeParts self = BikeFactory::build(engine, BikeDescription{}, node, Quat(1, 0, 0, 0), "Self");
    BikeFactory::build(engine, BikeDescription{}, node, Quat(1, 0, 0, 0), "Other");
    engine.flushLifecycle();
    EXPECT_EQ(ClearSpot::near(engine, *self.root, node, Vec3(0, 1, 0)), node) << "straight up is no riding direction";
    // Nine bikes fill three rows of three, going back along -Z. A search that went on to a fourth
    // row would find room there and fail the check below.
    for (int row = 0; row < 3; ++row)
        for (const float across : {0.0f, ClearSpot::kSide, -ClearSpot::kSide})
            BikeFactory::build(engine, BikeDescription{}, node - Vec3(-across, 0, ClearSpot::kRow * static_cast<float>(row)),
                               Quat(1, 0, 0, 0), "Filler");
    engine.flushLifecycle();
    EXPECT_EQ(ClearSpot::near(engine, *self.root, node, Vec3(0, 0, 1)), node) << "every spot taken";
}

} // namespace
} // namespace skid
