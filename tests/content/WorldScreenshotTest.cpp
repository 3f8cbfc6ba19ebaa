// Each track from the chase camera at the places a rider remembers it by: the grid (also from
// the hood view), the sharpest bend, the first ramp, the finish and the view out to both sides, written as PNGs
// under the build folder (world_<track>_<place>.png) for a person to look at. Skips itself
// when no display can be opened.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "content/CentreLine.h"
#include "race/FallRescue.h"
#include "content/TrackLoader.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Screenshot.h"
#include "vehicle/BikeCamera.h"
#include "SceneRig.h"
#include "ShippedTracks.h"

namespace skid {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kFrame = 1.0f / 20.0f;  // coarse frames: software GL is slow

// Distance along the centre line where it turns hardest over 40 m.
float sharpestBend(const CentreLine& line) {
    float best = 0.0f, at = 0.5f * line.length();
    for (float d = 60.0f; d + 60.0f < line.length(); d += 5.0f) {
        const float turn = glm::dot(line.at(d - 20.0f).forward, line.at(d + 20.0f).forward);
        if (1.0f - turn > best) {
            best = 1.0f - turn;
            at = d;
        }
    }
    return at;
}

class WorldShots : public ::testing::Test {
protected:
    // Stands the player's bike `offset` m right of the centre line at `distance`, turned
    // `yaw` degrees off the road's direction, until the chase camera has settled behind it;
    // then, for `ride` seconds, sends it off at `speed` m/s with the throttle open.
    void place(const CentreLine& line, float distance, float offset, float yaw, float speed = 0.0f,
               float ride = 0.0f) {
        const CentreSample s = line.at(distance);
        GameObject& bike = *rig->engine.find("Player");
        // Its search for the nearest node starts where the bike last was: a jump across the
        // track would look like a fall.
        if (auto* rescue = bike.getComponent<FallRescue>()) rescue->setEnabled(false);
        const Quat facing = lookRotation(Vec3(s.forward.x, 0.0f, s.forward.z)) * euler(0.0f, yaw, 0.0f);
        bike.setActive(false);
        bike.transform().setPositionAndRotation(s.position + CentreLine::acrossRoad(s) * offset + Vec3(0.0f, 0.6f, 0.0f), facing);
        bike.setActive(true);
        rig->keys->setAxis("Vertical", 0.0f);
        rig->seconds(1.2f, kFrame);
        if (ride <= 0.0f) return;
        if (auto* body = bike.getComponent<Rigidbody>()) body->setVelocity(facing * Vec3(0.0f, 0.0f, speed));
        rig->keys->setAxis("Vertical", 1.0f);
        rig->seconds(ride, kFrame);
    }
    void shot(const std::string& name) {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(rig->renderer->readPixels(px, w, h));
        std::filesystem::create_directories(SKID_SHOT_DIR);
        EXPECT_TRUE(writePng(std::string(SKID_SHOT_DIR) + "/" + name + ".png", w, h, px).ok());
    }

    std::unique_ptr<test::SceneRig> rig;
};

TEST_F(WorldShots, EveryTrackAtTheGridABendARampTheFinishAndBothSides) {
    const auto files = test::shippedTrackFiles();
    for (size_t t = 0; t < files.size(); ++t) {
        auto loaded = TrackLoader::loadFile(files[t]);
        ASSERT_TRUE(loaded.ok());
        const TrackData& track = loaded.value();
        const CentreLine line(track, track.sampleSpacing);
        GameContext c;
        c.track = static_cast<int>(t);
        rig = std::make_unique<test::SceneRig>(c, RenderMode::Offscreen, kWidth, kHeight);
        if (!rig->started.ok()) GTEST_SKIP() << "no display for offscreen rendering: " << rig->started.error;
        ASSERT_TRUE(rig->load("Practice"));
        const std::string name = "world_" + std::to_string(t) + "_";

        rig->seconds(1.5f, kFrame);
        shot(name + "start");
        // The view over the handlebar, riding off the grid; then back to the chase view.
        BikeCamera& chase = *rig->engine.find("MainCamera")->getComponent<BikeCamera>();
        chase.CameraSwitch();
        chase.CameraSwitch();
        rig->keys->setAxis("Vertical", 1.0f);
        rig->seconds(2.0f, kFrame);
        shot(name + "hood");
        chase.Switch = 0;
        place(line, sharpestBend(line) - 45.0f, 2.0f, 0.0f, 18.0f, 1.0f);
        shot(name + "bend");
        if (!track.ramps.empty()) {
            place(line, track.ramps.front().at - 4.0f, track.ramps.front().offset, 0.0f, 22.0f, 0.5f);
            shot(name + "ramp");
        }
        const float nodeGap = line.length() / static_cast<float>(TrackLoader::nodeCount(track) - (track.closed ? 0 : 1));
        const float finish = static_cast<float>(track.finishNode >= 0 ? track.finishNode : track.endNode) * nodeGap;
        place(line, finish - 50.0f, 2.0f, 0.0f, 15.0f, 1.0f);
        shot(name + "finish");
        place(line, 0.5f * line.length(), 0.5f * track.points.front().width, 90.0f);
        shot(name + "horizon_right");
        place(line, 0.5f * line.length(), -0.5f * track.points.front().width, -90.0f);
        shot(name + "horizon_left");
        rig.reset();
    }
}

} // namespace
} // namespace skid
