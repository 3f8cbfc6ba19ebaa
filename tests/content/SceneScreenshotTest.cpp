// The scenes as a player sees them, rendered offscreen under a real (possibly virtual)
// display and written as PNGs under the build folder for a person to look at. Skips itself
// when no display can be opened.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "ai/AI_Path.h"
#include "content/DataIndex.h"
#include "platform/render/Camera.h"
#include "platform/render/Screenshot.h"
#include "tests/support/TestAssets.h"
#include "vehicle/BikeCamera.h"
#include "vehicle/BikeControl.h"
#include "SceneRig.h"

namespace skid {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kDriveFrame = 1.0f / 20.0f;  // coarse frames while driving: software GL is slow

struct Image {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
};

// Distinct colours (5 bits a channel) in a rectangle: a blank or flat frame has a handful.
int distinctColours(const Image& im, int x0, int y0, int x1, int y1) {
    std::vector<bool> seen(1 << 15, false);
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(im.w) + static_cast<size_t>(x)) * 4;
            const size_t key = static_cast<size_t>((im.px[i] >> 3) << 10 | (im.px[i + 1] >> 3) << 5 | (im.px[i + 2] >> 3));
            if (!seen[key]) {
                seen[key] = true;
                ++n;
            }
        }
    return n;
}

// Mean absolute difference of two frames over a rectangle, 0 ... 255.
double difference(const Image& a, const Image& b, int x0, int y0, int x1, int y1) {
    double sum = 0.0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(a.w) + static_cast<size_t>(x)) * 4;
            for (int ch = 0; ch < 3; ++ch) sum += std::abs(int(a.px[i + ch]) - int(b.px[i + ch]));
        }
    return sum / (3.0 * (x1 - x0) * (y1 - y0));
}

std::string shotPath(const std::string& name) {
    std::filesystem::create_directories(SKID_SHOT_DIR);
    return std::string(SKID_SHOT_DIR) + "/" + name + ".png";
}

class SceneShots : public ::testing::Test {
protected:
    void open(GameContext context, const char* scene) {
        rig = std::make_unique<test::SceneRig>(context, RenderMode::Offscreen, kWidth, kHeight);
        if (!rig->started.ok()) GTEST_SKIP() << "no display for offscreen rendering: " << rig->started.error;
        ASSERT_TRUE(rig->load(scene));
    }
    // Grabs the last frame, writes it and checks it shows a scene, not a blank.
    Image shot(const std::string& name, int minColours = 400) {
        Image im;
        EXPECT_TRUE(rig->renderer->readPixels(im.px, im.w, im.h));
        if (im.w != kWidth || im.h != kHeight) {
            ADD_FAILURE() << name << ": frame is " << im.w << " x " << im.h;
            return im;
        }
        EXPECT_TRUE(writePng(shotPath(name), im.w, im.h, im.px).ok());
        EXPECT_GT(distinctColours(im, 0, 0, im.w, im.h), minColours) << name << " is blank or flat";
        EXPECT_GT(distinctColours(im, 0, 0, im.w, im.h / 3), 12) << name << ": no sky gradient or scenery on top";
        return im;
    }
    void drive(float seconds) { rig->seconds(seconds, kDriveFrame); }
    BikeCamera& chase() { return *rig->engine.find("MainCamera")->getComponent<BikeCamera>(); }

    std::unique_ptr<test::SceneRig> rig;
};

// The dashboard dial and boost bar sit top right of the 1280 x 720 canvas.
constexpr int kDialX0 = kWidth - 260, kDialX1 = kWidth - 20, kDialY0 = 10, kDialY1 = 290;

TEST_F(SceneShots, TestRideChaseViewsAndWallPullIn) {
    open({}, "Test_Ride");
    if (IsSkipped()) return;
    rig->seconds(1.0f, kDriveFrame);
    const Image still = shot("test_ride_chase_still");
    rig->keys->setAxis("Vertical", 1.0f);
    drive(6.0f);
    GameObject& bike = *rig->engine.find("Bike");
    EXPECT_GT(bike.getComponent<BikeControl>()->speed, 60.0f);
    const Image fast = shot("test_ride_chase_speed");
    EXPECT_GT(difference(still, fast, kDialX0, kDialY0, kDialX1, kDialY1), 4.0)
        << "speed, gear and needle should change the dashboard";

    // The alternative views: behind and high, on the tank, off to the side.
    const char* views[] = {"test_ride_view_high", "test_ride_view_hood", "test_ride_view_side"};
    for (const char* name : views) {
        chase().CameraSwitch();
        drive(0.5f);
        const Image v = shot(name);
        EXPECT_GT(difference(fast, v, 0, 0, kWidth, kHeight / 2), 3.0) << name << " looks like the chase view";
    }
    chase().CameraSwitch();
    EXPECT_EQ(chase().Switch, 0);

    // Stopped on the verge with its back to the right-hand wall of the start straight (the
    // wall stands at the verge's outer edge, 16 m from the centre): the view pulls in.
    rig->keys->setAxis("Vertical", 0.0f);
    bike.setActive(false);
    bike.transform().setPositionAndRotation({13.4f, 1.0f, 100.0f}, euler(0.0f, -90.0f, 0.0f));
    bike.setActive(true);
    drive(3.0f);
    const Vec3 pivot = bike.transform().position() + Vec3(0.0f, chase().height, 0.0f);
    EXPECT_LT(glm::length(chase().transform().position() - pivot), chase().distance - 1.0f)
        << "the camera should stand in front of the wall, not behind it";
    shot("test_ride_wall_pullin");
}

// Every track from the chase camera a few seconds into a practice ride, then from above.
TEST_F(SceneShots, EveryTrackFromTheChaseCameraAndFromAbove) {
    const auto index = DataIndex::load(test::assetPath("data/tracks"));
    ASSERT_TRUE(index.ok()) << index.error().message();
    const auto tracks = static_cast<size_t>(index.value().count());
    ASSERT_GE(tracks, 4u);
    for (size_t t = 0; t < tracks; ++t) {
        GameContext c;
        c.autopilot = true;
        c.track = static_cast<int>(t);
        open(c, "Practice");
        if (IsSkipped()) return;
        drive(4.0f);
        shot("track_" + std::to_string(t) + "_chase");

        const AI_Path* built = rig->engine.findFirst<AI_Path>();
        ASSERT_NE(built, nullptr) << "track " << t;
        const AI_Path& path = *built;
        Vec3 lo(1e9f), hi(-1e9f);
        for (const GameObject* n : path.nodes) {
            lo = glm::min(lo, n->transform().position());
            hi = glm::max(hi, n->transform().position());
        }
        chase().setEnabled(false);
        Camera& cam = *Renderer::mainCamera(rig->engine);
        const float extent = std::max((hi.x - lo.x) * kHeight / kWidth, hi.z - lo.z) + 60.0f;
        const float height = 0.5f * extent / std::tan(glm::radians(cam.fieldOfView * 0.5f));
        cam.transform().setPositionAndRotation(Vec3((lo.x + hi.x) * 0.5f, hi.y + height, (lo.z + hi.z) * 0.5f),
                                               euler(90.0f, 0.0f, 0.0f));
        cam.farClip = height * 2.0f;
        rig->renderer->scene().fog = false;
        rig->engine.find("Canvas")->setActive(false);  // the map, not the dashboard
        rig->engine.frame(kDriveFrame);
        shot("track_" + std::to_string(t) + "_above", 40);  // mostly ground seen from high up
        rig.reset();
    }
}

} // namespace
} // namespace skid
