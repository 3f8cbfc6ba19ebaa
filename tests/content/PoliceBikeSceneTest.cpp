// The police bike in a real practice ride and, chosen in the garage, in a race: only the
// player's bike wears the kit, its siren plays at the listener, the "e" key switches lights and
// siren, and (under a display) the lights are seen flashing red and then blue on the road at
// dusk, written as PNGs under the build folder for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/render/Light.h"
#include "platform/render/Screenshot.h"
#include "content/DataIndex.h"
#include "progress/Player_DB.h"
#include "tests/support/TestAssets.h"
#include "vehicle/BikeCamera.h"
#include "vehicle/BikeControl.h"
#include "vehicle/PoliceLights.h"
#include "SceneRig.h"

namespace skid {
namespace {

constexpr float kFrame = 1.0f / 20.0f;  // one flash step a frame at 20 steps a second

// The police bike's place in the bikes' index, as --bike counts it.
int policeBikeIndex() {
    const auto index = DataIndex::load(test::assetPath("data/bikes"));
    if (!index.ok()) return -1;
    for (int n = 0; n < index.value().count(); ++n)
        if (index.value().name(n) == "sport_police.json") return n;
    return -1;
}

GameContext policeRide() {
    GameContext c;
    c.bike = policeBikeIndex();
    return c;
}

TEST(PoliceBikeScene, OnlyThePlayersBikeIsAPoliceBikeAndItsKeySwitchesIt) {
    ASSERT_GE(policeBikeIndex(), 0);
    test::SceneRig rig(policeRide());
    ASSERT_TRUE(rig.load("Practice"));
    rig.seconds(1.0f, kFrame);
    const std::vector<PoliceLights*> kits = rig.engine.findAll<PoliceLights>();
    ASSERT_EQ(kits.size(), 1u);
    PoliceLights& kit = *kits.front();
    EXPECT_EQ(kit.gameObject().name(), "Player");
    ASSERT_NE(kit.policeAudioSource, nullptr);
    EXPECT_EQ(kit.policeAudioClips.size(), 2u);
    EXPECT_TRUE(kit.policeAudioSource->isPlaying());
    EXPECT_FALSE(kit.policeAudioSource->spatial()) << "the player's own siren is heard at the listener";

    rig.keys->tapKey(Key::E);
    rig.seconds(2.0f * kFrame, kFrame);
    EXPECT_FALSE(kit.activeLight) << "the first press switches the lights off";
    EXPECT_TRUE(kit.policeAudioSource->mute());
    for (const Light* l : kit.RedLights) EXPECT_FALSE(l->enabled());
    for (const Light* l : kit.BlueLights) EXPECT_FALSE(l->enabled());
    rig.keys->tapKey(Key::E);
    rig.seconds(2.0f * kFrame, kFrame);
    EXPECT_TRUE(kit.activeLight);
    EXPECT_FALSE(kit.policeAudioSource->mute());
    EXPECT_TRUE(kit.policeAudioSource->isPlaying());
}

TEST(PoliceBikeScene, TheGaragesInterceptorRacesWithItsKit) {
    ASSERT_GE(policeBikeIndex(), 0);
    test::SceneRig rig;
    // The garage's choice, as the menu leaves it for the race.
    rig.engine.createObject("Player_DB").addComponent<Player_DB>().bikeChoice = policeBikeIndex();
    rig.engine.run(1);  // created, it outlives the scene loads
    ASSERT_TRUE(rig.load("Main_Game"));
    rig.seconds(1.0f, kFrame);
    const std::vector<PoliceLights*> kits = rig.engine.findAll<PoliceLights>();
    ASSERT_EQ(kits.size(), 1u) << "the player's bike alone, not the opponents'";
    EXPECT_TRUE(kits.front()->activeLight);
    EXPECT_TRUE(kits.front()->policeAudioSource->isPlaying());
}

struct Image {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
};

// Mean of one channel over the lower middle of the frame: the road round the bike.
double roadMean(const Image& im, int channel) {
    double sum = 0.0;
    int n = 0;
    for (int y = im.h / 2; y < im.h; ++y)
        for (int x = im.w / 4; x < im.w * 3 / 4; ++x, ++n)
            sum += im.px[(static_cast<size_t>(y) * static_cast<size_t>(im.w) + static_cast<size_t>(x)) * 4 +
                         static_cast<size_t>(channel)];
    return sum / n;
}

// A low orange sun, a darkening sky and little ambient light.
void dusk(Engine& engine, Renderer& renderer) {
    if (GameObject* sun = engine.find("Sun")) {
        sun->transform().setRotation(euler(6.0f, 35.0f, 0.0f));
        Light& l = *sun->getComponent<Light>();
        l.color = {1.0f, 0.55f, 0.30f};
        l.intensity = 0.35f;
    }
    RenderSettings& look = renderer.scene();
    look.skyZenith = {0.05f, 0.07f, 0.18f};
    look.skyHorizon = {0.55f, 0.32f, 0.24f};
    look.ambientSky = {0.10f, 0.11f, 0.17f};
    look.groundColor = {0.08f, 0.07f, 0.07f};
    look.fogColor = {0.22f, 0.16f, 0.17f};
}

TEST(PoliceBikeScene, LightsFlashRedThenBlueOnTheRoadAtDusk) {
    test::SceneRig rig(policeRide(), RenderMode::Offscreen);
    if (!rig.started.ok()) GTEST_SKIP() << "no display for offscreen rendering: " << rig.started.error;
    ASSERT_TRUE(rig.load("Practice"));
    dusk(rig.engine, *rig.renderer);
    rig.keys->setAxis("Vertical", 1.0f);  // away from the grid down the start straight
    rig.seconds(3.0f, kFrame);
    PoliceLights& kit = *rig.engine.findFirst<PoliceLights>();
    std::filesystem::create_directories(SKID_SHOT_DIR);

    auto shotAtStep = [&](int step, const std::string& name) {
        for (int i = 0; i < PoliceLights::kSteps + 1 && kit.lightNum != step; ++i) rig.engine.frame(kFrame);
        EXPECT_EQ(kit.lightNum, step);
        Image im;
        EXPECT_TRUE(rig.renderer->readPixels(im.px, im.w, im.h));
        EXPECT_TRUE(writePng(std::string(SKID_SHOT_DIR) + "/" + name + ".png", im.w, im.h, im.px).ok());
        return im;
    };
    const Image red = shotAtStep(1, "police_dusk_red");
    const Image blue = shotAtStep(5, "police_dusk_blue");
    const Image dark = shotAtStep(10, "police_dusk_dark");
    // From the side view point, the livery and the light bar as a rider beside it sees them.
    BikeCamera& chase = *rig.engine.findFirst<BikeCamera>();
    chase.Switch = static_cast<int32_t>(chase.cameraSwitchView.size());
    rig.seconds(0.5f, kFrame);
    shotAtStep(5, "police_dusk_side");
    ASSERT_FALSE(red.px.empty() || blue.px.empty() || dark.px.empty());
    EXPECT_GT(roadMean(red, 0), roadMean(dark, 0) + 3.0) << "the red light should show on the road";
    EXPECT_GT(roadMean(blue, 2), roadMean(dark, 2) + 3.0) << "the blue light should show on the road";
    EXPECT_GT(roadMean(red, 0) - roadMean(red, 2), roadMean(blue, 0) - roadMean(blue, 2));
}

} // namespace
} // namespace skid
