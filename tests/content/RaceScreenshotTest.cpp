// The race's screens as a player sees them, rendered offscreen at 1280 x 720 and at two
// phone shapes (a tall 9:19.5 and a wide 21:9), written as PNGs under the build folder for a
// person to look at. Skips itself when no display can be opened.
#include <gtest/gtest.h>

#include "race/Menu_Manager.h"
#include "progress/Player_DB.h"
#include "race/RaceAutopilot.h"
#include "race/Rank_Manager.h"
#include "race/playerPosition.h"
#include "SceneRig.h"
#include "ScreenShapes.h"
#include "tests/support/ScriptedAds.h"

namespace skid {
namespace {

using test::kShapes;
using test::Shape;
constexpr float kFrame = 1.0f / 20.0f;  // coarse frames: software GL is slow

class RaceShots : public ::testing::TestWithParam<Shape> {
protected:
    bool open(int level) {
        GameContext c;
        c.level = level;
        c.autopilot = true;  // rides on its own, so the pictures show a race under way
        rig = std::make_unique<test::SceneRig>(c, RenderMode::Offscreen, GetParam().width, GetParam().height);
        if (!rig->started.ok()) return false;
        test::ScriptedAds::install(rig->engine);
        EXPECT_TRUE(rig->load("Main_Game"));
        rig->engine.run(2, kFrame);
        return Menu_Manager::instance != nullptr;
    }
    void shot(const std::string& what) {
        rig->engine.run(1, kFrame);  // the last change is laid out and drawn
        test::writeShot(*rig->renderer, std::string(SKID_SHOT_DIR) + "/race", what, GetParam());
    }
    Menu_Manager& mm() { return *Menu_Manager::instance; }
    Rank_Manager& rm() { return *mm().gameObject().getComponent<Rank_Manager>(); }

    std::unique_ptr<test::SceneRig> rig;
};

TEST_P(RaceShots, SprintCountdownHudPauseAndResult) {
    if (!open(0)) GTEST_SKIP() << "no display for offscreen rendering";
    rig->seconds(1.3f, kFrame);
    shot("sprint_countdown");
    rig->seconds(6.0f, kFrame);
    // A finger on the road: the touch buttons come in place of the key hints.
    const Vec2 road(static_cast<float>(GetParam().width) * 0.5f, static_cast<float>(GetParam().height) * 0.4f);
    rig->keys->setTouches({Touch{1, road, true, false}});
    rig->engine.run(1, kFrame);
    rig->keys->setTouches({Touch{1, road, false, true}});
    rig->engine.run(1, kFrame);
    rig->keys->setTouches({});
    rig->seconds(0.5f, kFrame);
    shot("sprint_hud_touch");
    mm().SetControlsTo(1);
    shot("sprint_hud_tilt");
    mm().SetControlsTo(0);
    mm().PauseGame(true);
    rig->seconds(0.5f, kFrame);
    shot("sprint_pause");
    mm().PauseGame(false);
    rig->engine.findFirst<playerPosition>()->onFinishPosition = 2;
    mm().ShowGameOverScreen();
    rig->seconds(1.0f, kFrame);
    shot("sprint_result_1");
    mm().NextGameResults();
    shot("sprint_result_2");
}

TEST_P(RaceShots, CheckpointOfferAndResult) {
    if (!open(1)) GTEST_SKIP() << "no display for offscreen rendering";
    rig->seconds(9.0f, kFrame);
    shot("checkpoint_hud");
    // The player answers the offer here, not the autopilot.
    rig->engine.findFirst<RaceAutopilot>()->setEnabled(false);
    rm().passedTime = 0.01f;
    rig->engine.run(3, kFrame);
    shot("checkpoint_extra_time_offer");
    mm().ExtraTimeGameButton();
    rig->engine.run(3, kFrame);
    rm().passedTime = 13.4f;
    mm().ShowGameOverScreen();
    rig->seconds(1.0f, kFrame);
    shot("checkpoint_result_1");
    mm().NextGameResults();
    shot("checkpoint_result_2");
}

INSTANTIATE_TEST_SUITE_P(Shapes, RaceShots, ::testing::ValuesIn(kShapes), test::shapeName);

} // namespace
} // namespace skid
