// No bike leaves a track's world: on every track, bikes are sent at speed and full throttle
// towards both edges all along the road and off both ends of an open road, and after five
// seconds every one of them is still over the road or a verge, and none has fallen through.
// Each carries the game's rider, so a bike that hits a wall hard crashes as in a race.
#include <gtest/gtest.h>

#include <cmath>

#include "content/RideSetup.h"
#include "content/RiderBuilder.h"
#include "content/RiderKit.h"
#include "content/TerrainShape.h"
#include "content/TrackLoader.h"
#include "content/TrackWorldBuilder.h"
#include "content/WorldBoundary.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/BikeControl.h"
#include "ShippedTracks.h"

namespace skid {
namespace {

constexpr float kSpacing = 100.0f;  // m between bikes sent at the same edge
constexpr float kSpeed = 30.0f;     // m/s (speed 81) when sent off
constexpr float kSeconds = 5.0f;
constexpr float kMargin = 1.5f;     // m a bike's origin may stand past the edge: half its length

struct Sent {
    BikeParts bike;
    std::string what;
};

// A bike at `distance` along the road, `lateral` m across, heading `yaw` degrees off the road
// (negative turns left), at kSpeed with the throttle held open.
Sent send(Engine& e, const BikeDescription& d, const RiderKit& kit, const CentreLine& line, float distance,
          float lateral, float yaw, std::string what) {
    const CentreSample s = line.at(distance);
    const Quat facing = lookRotation(Vec3(s.forward.x, 0.0f, s.forward.z)) * euler(0.0f, yaw, 0.0f);
    const Vec3 at = s.position + CentreLine::acrossRoad(s) * lateral + Vec3(0.0f, 1.2f, 0.0f);
    Sent sent{BikeFactory::build(e, d, at, facing, "Bike_" + std::to_string(e.findAll<BikeControl>().size())),
              std::move(what)};
    RiderBuilder::build(e, *sent.bike.root, kit, *d.rider, RiderBuilder::Look{}, nullptr);
    BikeControl& c = *sent.bike.control;
    c.isAIControlled = true;  // the values written here are kept, as a computer rider's are
    c.accel = 1.0f;
    sent.bike.body->setVelocity(facing * Vec3(0.0f, 0.0f, kSpeed));
    return sent;
}

TEST(WorldBoundary, BikesSentAtEveryEdgeOfEveryTrackStayInside) {
    auto bike = loadBikeDescription(test::assetPath("data/bikes/sport.json"));
    ASSERT_TRUE(bike.ok()) << bike.error().message();
    const auto kit = RiderKit::load(test::assetPath("data"));
    ASSERT_TRUE(kit.ok()) << kit.error().message();
    const auto files = test::shippedTrackFiles();
    ASSERT_GE(files.size(), 4u);
    for (const std::string& file : files) {
        auto loaded = TrackLoader::loadFile(file);
        ASSERT_TRUE(loaded.ok()) << loaded.error().message();
        const TrackData& track = loaded.value();
        Engine e;
        e.log().setEcho(false);
        e.addSystem<PhysicsWorld>();
        const TrackWorld world = TrackWorldBuilder::load(e, track);
        RideSetup::buildTrack(e, track, world, false, nullptr);
        const CentreLine line(track, track.sampleSpacing);
        const TerrainShape shape(track, line, world);

        std::vector<Sent> sent;
        int k = 0;
        for (float d = 40.0f; d < line.length() - 40.0f; d += kSpacing, ++k) {
            // Shallow, steep and square on in turn, to the left at one place and the right at the next.
            const float yaw = 25.0f + 27.5f * static_cast<float>(k % 3);
            sent.push_back(send(e, bike.value(), kit.value(), line, d, -3.0f, -yaw, "left edge at " + std::to_string(int(d)) + " m"));
            sent.push_back(send(e, bike.value(), kit.value(), line, d + 0.5f * kSpacing, 3.0f, yaw,
                                "right edge at " + std::to_string(int(d + 0.5f * kSpacing)) + " m"));
        }
        if (!line.closed()) {
            sent.push_back(send(e, bike.value(), kit.value(), line, 15.0f, 0.0f, 180.0f, "off the start"));
            sent.push_back(send(e, bike.value(), kit.value(), line, line.length() - 15.0f, 0.0f, 0.0f, "off the end"));
        }
        e.run(static_cast<int>(kSeconds / 0.02f), 0.02f);

        for (const Sent& s : sent) {
            const Vec3 p = s.bike.root->transform().position();
            ASSERT_TRUE(isFinite(p)) << track.name << ", " << s.what;
            EXPECT_TRUE(WorldBoundary::inside(shape, p, kMargin))
                << track.name << ", bike sent at the " << s.what << " ended " << shape.sample(p.x, p.z).beyond
                << " m past the edge";
            EXPECT_GT(p.y, shape.height(p.x, p.z) - 1.0f) << track.name << ", " << s.what << ": fell through the ground";
        }
    }
}

} // namespace
} // namespace skid
