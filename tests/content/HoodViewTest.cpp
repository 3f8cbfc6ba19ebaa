// The view over the handlebar, in the real test ride: from the rider's eyes nothing of the
// rider is drawn (no helmet over the screen, no forearms across the road) and nothing of the
// bike stands within reach of the camera; back in the chase view the rider is all there, and
// a part someone else switched off stays off.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/MeshRenderer.h"
#include "vehicle/BikeCamera.h"
#include "vehicle/NearCameraHider.h"
#include "SceneRig.h"

namespace skid {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kHoodView = 2;    // the bike's second view point: over the handlebar

TEST(HoodView, FromTheRidersEyesNothingOfHimAndNothingWithinReachIsDrawn) {
    test::SceneRig rig;
    ASSERT_TRUE(rig.load("Test_Ride"));
    GameObject& bike = *rig.engine.find("Bike");
    BikeCamera& camera = *rig.engine.find("MainCamera")->getComponent<BikeCamera>();
    Transform& rider = *bike.transform().findDeep("bikerMan");
    const std::vector<MeshRenderer*> riderParts = rider.gameObject().getComponentsInChildren<MeshRenderer>(true);
    ASSERT_GT(riderParts.size(), 10u);
    MeshRenderer& switchedOff = *riderParts.back();  // as a kit leaves out a part it does not wear
    switchedOff.setEnabled(false);

    rig.keys->setAxis("Vertical", 1.0f);
    rig.seconds(0.5f);
    for (int i = 0; i < kHoodView; ++i) camera.CameraSwitch();
    rig.seconds(1.0f);
    const Vec3 eye = camera.transform().position();
    for (MeshRenderer* m : bike.getComponentsInChildren<MeshRenderer>()) {
        if (!m->enabled() || !m->mesh) continue;
        EXPECT_FALSE(m->transform().isChildOf(rider)) << m->gameObject().name() << " of the rider is drawn";
        // The camera stands clear of the part's box: it neither sits inside it nor grazes it.
        Vec3 lo(1e30f), hi(-1e30f);
        for (const Vec3& p : m->mesh->positions()) lo = glm::min(lo, p), hi = glm::max(hi, p);
        const Vec3 local = m->transform().inverseTransformPoint(eye);
        const Vec3 outside = glm::max(lo - local, local - hi) * m->transform().lossyScale();
        EXPECT_GT(std::max({outside.x, outside.y, outside.z}), 0.05f) << m->gameObject().name() << " covers the camera";
    }

    camera.Switch = 0;
    rig.seconds(0.5f);
    for (MeshRenderer* m : riderParts) EXPECT_EQ(m->enabled(), m != &switchedOff) << m->gameObject().name();
}

} // namespace
} // namespace skid
