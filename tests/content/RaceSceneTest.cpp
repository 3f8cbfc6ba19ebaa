// The race scene "Main_Game" built from the real data and driven headless: the countdown,
// the extra-time flow, pause and resume, the result and the buttons after it, and the faults
// of the rule book that would pay a race wrongly.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "ai/AI_Movement.h"
#include "ai/PathProgress.h"
#include "frontend/SavedRecord.h"
#include "platform/physics/Collider.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "race/Menu_Manager.h"
#include "progress/Player_DB.h"
#include "race/Rank_Manager.h"
#include "race/Starting_Effect.h"
#include "race/playerPosition.h"
#include "tests/content/SceneRig.h"
#include "tests/support/ScriptedAds.h"
#include "vehicle/BikeAnimation.h"
#include "vehicle/BikeCamera.h"
#include "vehicle/BikeControl.h"

namespace skid {
namespace {

class RaceScene : public testing::Test {
protected:
    void start(int level, bool autopilot = false) {
        GameContext c;
        c.level = level;
        c.autopilot = autopilot;
        rig = std::make_unique<test::SceneRig>(c);
        ads = test::ScriptedAds::install(rig->engine);
        ads.video->autoAnswer = VideoShowResult::Finished;  // watched to the end, at the next frame
        ASSERT_TRUE(rig->load("Main_Game"));
        rig->engine.run(2);
        ads.main->completeInitialization();
        mm = Menu_Manager::instance;
        ASSERT_NE(mm, nullptr);
        rm = mm->gameObject().getComponent<Rank_Manager>();
        player = rig->engine.findFirst<playerPosition>();
        ASSERT_NE(player, nullptr);
    }
    // Past "GO!" and the camera's take-over.
    void toTheStart() { rig->seconds(3.7f); }
    PrefsStore& prefs() { return *rig->engine.system<PrefsStore>(); }
    // The checkpoint clock runs out in the next frames.
    void runOutOfTime() {
        rm->passedTime = 0.01f;
        rig->engine.run(3);
    }
    Collider* firstCheckpoint() {
        GameObject* cp = rig->engine.find("Checkpoint_0", true);
        return cp ? cp->getComponent<Collider>() : nullptr;
    }

    void TearDown() override {
        rig.reset();
        // The holder survives loads: the next test starts without one.
        EXPECT_EQ(Player_DB::_Instance(), nullptr);
    }

    std::unique_ptr<test::SceneRig> rig;
    test::ScriptedAds ads;
    Menu_Manager* mm = nullptr;
    Rank_Manager* rm = nullptr;
    playerPosition* player = nullptr;
};

// The race's key hints name its pause key, and its tilt layout's brake fades with the others.
TEST_F(RaceScene, KeyHintsNameThePauseAndTheTiltBrakeFadesWithTheButtons) {
    start(1);
    const GameObject* keys = rig->at("KeyHints/Keys");
    ASSERT_NE(keys, nullptr);
    EXPECT_NE(keys->getComponent<UiText>()->text.find("\nEsc"), std::string::npos);
    EXPECT_NE(rig->at("KeyHints/Actions")->getComponent<UiText>()->text.find("\npause"), std::string::npos);
    for (const char* name : {"TiltBrake", "Throttle", "SteerLeft"}) {
        SCOPED_TRACE(name);
        const GameObject* b = rig->engine.find(name, true);
        ASSERT_NE(b, nullptr);
        ASSERT_NE(b->getComponent<UiGroup>(), nullptr);
        EXPECT_EQ(b->getComponent<UiGroup>()->alpha, 0.0f) << "hidden until a finger touches the screen";
    }
}

TEST_F(RaceScene, NobodyRidesBeforeGoAndTheClockStartsAtGo) {
    start(1);
    EXPECT_EQ(mm->typeOfRaceText->text, "Checkpoint Race: Ride through the checkpoints before the time runs out!");
    rig->seconds(2.5f);
    EXPECT_FALSE(mm->hasBegun);
    EXPECT_FALSE(mm->thePlayerBike->activeControl);
    for (GameObject* o : mm->allLevels[1].opponents) EXPECT_FALSE(o->getComponent<AI_Movement>()->startRacing);
    EXPECT_FALSE(mm->theBikeCam->enabled()) << "the chase camera is off during the countdown";
    EXPECT_EQ(rm->playerPositionText->text, "Check Point");
    rig->seconds(0.6f);
    EXPECT_TRUE(mm->hasBegun);
    EXPECT_TRUE(mm->thePlayerBike->activeControl);
    EXPECT_NEAR(rm->passedTime, mm->allLevels[1].startTime, 0.6f) << "the clock starts at GO!, not before";
    EXPECT_EQ(rm->playerPositionText->text, "Check Point :0/4");
    rig->seconds(0.6f);
    EXPECT_TRUE(mm->theBikeCam->enabled());
}

// The start lights: a beep as each of 3, 2 and 1 shows, a higher one at "GO!".
TEST_F(RaceScene, TheCountdownBeepsOnEachDigitAndAtGo) {
    start(0);
    const Starting_Effect* flyIn = mm->camSE;
    ASSERT_NE(flyIn, nullptr);
    ASSERT_NE(flyIn->countdownBeep, nullptr);
    ASSERT_NE(flyIn->goBeep, nullptr);
    std::vector<float> beeps, goes;
    bool beeping = flyIn->countdownBeep->isPlaying(), going = false;
    if (beeping) beeps.push_back(0.0f);
    for (int frame = 1; frame <= 240; ++frame) {
        rig->engine.frame(1.0f / 60.0f);
        const float t = static_cast<float>(frame) / 60.0f;
        if (flyIn->countdownBeep->isPlaying() && !beeping) beeps.push_back(t);
        if (flyIn->goBeep->isPlaying() && !going) goes.push_back(t);
        beeping = flyIn->countdownBeep->isPlaying();
        going = flyIn->goBeep->isPlaying();
    }
    ASSERT_EQ(beeps.size(), 3u);
    ASSERT_EQ(goes.size(), 1u);
    EXPECT_NEAR(beeps[0], 0.0f, 0.05f);
    EXPECT_NEAR(beeps[1], 1.0f, 0.05f);
    EXPECT_NEAR(beeps[2], 2.0f, 0.05f);
    EXPECT_NEAR(goes[0], 3.0f, 0.05f);
    EXPECT_TRUE(mm->hasBegun);
}

// Crossing the finish fades the race's sound out; the sting is heard over that, once, and
// not at all with the sound switched off.
TEST_F(RaceScene, TheFinishSoundsItsStingUnlessTheSoundIsOff) {
    for (const bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        start(0);
        toTheStart();
        const AudioSource* sting = mm->finishSting;
        ASSERT_NE(sting, nullptr);
        EXPECT_TRUE(sting->ignoresListenerVolume());
        if (!soundOn) mm->ToggleSound();
        EXPECT_FALSE(sting->isPlaying());
        player->progress()->reach(mm->allLevels[0].endPoint);
        rig->engine.run(3);
        ASSERT_TRUE(mm->raceOver());
        EXPECT_EQ(rig->engine.system<AudioSystem>()->listener().volume(), 0.0f);
        EXPECT_EQ(sting->isPlaying(), soundOn);
        rig->engine.run(30);
        if (soundOn) {
            EXPECT_GT(sting->time(), 0.3f) << "played from the start once, not restarted";
        }
        rig.reset();
        EXPECT_EQ(Player_DB::_Instance(), nullptr);
    }
}

TEST_F(RaceScene, TheProgressBarKnobsClimbWithTheRiders) {
    start(0, true);
    toTheStart();
    rig->seconds(8.0f);
    const float bottom = rm->startY;
    EXPECT_GT(rm->playerPosKnob->getComponent<UiRect>()->anchoredPosition.y, bottom + 10.0f);
    for (size_t i = 0; i < rm->allAI.size(); ++i) {
        EXPECT_TRUE(rm->enemyKnobs[i]->activeSelf());
        EXPECT_GT(rm->enemyKnobs[i]->getComponent<UiRect>()->anchoredPosition.y, bottom + 10.0f);
    }
}

TEST_F(RaceScene, ExtraTimeOfferContinueWithFifteenSecondsThenTheSecondExpiryLoses) {
    start(1);
    toTheStart();
    runOutOfTime();
    EXPECT_TRUE(mm->offerShown());
    EXPECT_EQ(rig->engine.timeScale(), 0.0f);
    EXPECT_TRUE(mm->RewardedSaveScreen->activeSelf());
    mm->ExtraTimeGameButton();
    rig->engine.run(2);
    EXPECT_EQ(prefs().readInt("GetMyReward"), 4);
    EXPECT_FALSE(mm->offerShown());
    EXPECT_EQ(rig->engine.timeScale(), 1.0f);
    EXPECT_GT(rm->passedTime, 14.9f) << "set to 15, not added to a clock below 0";
    EXPECT_LE(rm->passedTime, 15.0f);
    runOutOfTime();
    ASSERT_TRUE(mm->raceOver()) << "the second expiry ends the race without a second offer";
    EXPECT_FALSE(mm->outcome()->won);
    EXPECT_EQ(mm->victoryText->text, "YOU LOST!");
    EXPECT_EQ(mm->cpExtraTimeText->text, "0 sec");
    EXPECT_FALSE(prefs().hasKey("LV1_BT")) << "a lost race records no time";
}

TEST_F(RaceScene, DecliningTheOfferLosesAndAVideoThatDoesNotCompleteKeepsTheOffer) {
    start(1);
    toTheStart();
    runOutOfTime();
    ads.noneReady();
    mm->ExtraTimeGameButton();
    rig->engine.run(2);
    EXPECT_TRUE(mm->offerShown());
    EXPECT_TRUE(mm->videoAdUnavailUI->activeSelf());
    rig->seconds(5.2f);  // real time: the game stands still behind the offer
    EXPECT_FALSE(mm->videoAdUnavailUI->activeSelf()) << "the notice goes after 5 real seconds";
    mm->EndGameRewarded();
    rig->engine.run(2);
    ASSERT_TRUE(mm->raceOver());
    EXPECT_FALSE(mm->outcome()->won);
    EXPECT_EQ(prefs().readInt("PL_Money"), 0);
    EXPECT_GT(rig->engine.timeScale(), 0.0f);
}

TEST_F(RaceScene, PauseAndResumeRestoreTimeScaleAndTheSoundSetting) {
    start(0);
    toTheStart();
    AudioListener& listener = rig->engine.system<AudioSystem>()->listener();
    mm->PauseGame(true);
    EXPECT_TRUE(mm->pauseUI->activeSelf());
    EXPECT_FALSE(mm->bikeUI->activeSelf());
    EXPECT_EQ(listener.volume(), 0.0f);
    // The fade lowers the scale towards 0 and never below, even over the longest frames.
    for (int i = 0; i < 40; ++i) rig->engine.frame(1.0f / 3.0f);
    EXPECT_GT(rig->engine.timeScale(), 0.0f);
    EXPECT_LT(rig->engine.timeScale(), 0.01f);
    mm->ToggleSound();  // changed in the pause menu: heard on resume
    EXPECT_EQ(prefs().readInt("Last_SND"), 1);
    mm->PauseGame(false);
    EXPECT_EQ(rig->engine.timeScale(), 1.0f);
    EXPECT_EQ(listener.volume(), 0.0f);
    mm->ToggleSound();
    mm->PauseGame(true);
    mm->PauseGame(false);
    EXPECT_EQ(listener.volume(), 1.0f);
}

TEST_F(RaceScene, EscapePausesAndResumesAndTheWindowLosingFocusPauses) {
    start(0);
    rig->keys->tapKey(Key::Escape);
    rig->engine.run(2);
    EXPECT_FALSE(mm->isPaused) << "no pause before GO!: the pause button is not on screen yet";
    toTheStart();
    rig->keys->tapKey(Key::Escape);
    rig->engine.run(2);
    EXPECT_TRUE(mm->isPaused);
    rig->keys->tapKey(Key::Escape);
    rig->engine.run(2);
    EXPECT_FALSE(mm->isPaused);
    EXPECT_EQ(rig->engine.timeScale(), 1.0f);
    rig->engine.setAppPaused(true);
    EXPECT_TRUE(mm->isPaused);
    EXPECT_TRUE(mm->pauseUI->activeSelf());
}

// Fault of the rule book: once the result is shown, a bike rolling on through a checkpoint
// and over the end node paid a lost race again as a win.
TEST_F(RaceScene, AfterTheResultNothingChangesTheRace) {
    start(1);
    toTheStart();
    runOutOfTime();
    mm->EndGameRewarded();
    rig->engine.run(2);
    ASSERT_TRUE(mm->raceOver());
    const float clock = rm->passedTime;
    Collider* cp = firstCheckpoint();
    ASSERT_NE(cp, nullptr);
    player->onTriggerEnter(*cp);
    EXPECT_EQ(rm->passedTime, clock);
    EXPECT_EQ(mm->checkPointsPassed, 0);
    player->progress()->reach(mm->allLevels[1].endPoint);  // rolled over the end node
    rig->engine.run(5);
    mm->ShowGameOverScreen();
    EXPECT_FALSE(mm->outcome()->won);
    EXPECT_EQ(prefs().readInt("PL_Money"), 0);
}

TEST_F(RaceScene, ACheckpointCountsOnceHoweverManyBoxesEnterIt) {
    start(1);
    toTheStart();
    Collider* cp = firstCheckpoint();
    ASSERT_NE(cp, nullptr);
    const float before = rm->passedTime;
    ASSERT_NE(player->cpAS, nullptr);
    EXPECT_FALSE(player->cpAS->isPlaying());
    player->onTriggerEnter(*cp);
    EXPECT_TRUE(player->cpAS->isPlaying()) << "the checkpoint chimes";
    player->onTriggerEnter(*cp);
    EXPECT_NEAR(rm->passedTime - before, mm->allLevels[1].timePerCP, 0.05f);
    EXPECT_EQ(mm->checkPointsPassed, 1);
    rig->engine.run(1);
    EXPECT_EQ(rm->playerPositionText->text, "Check Point :1/4");
}

// Fault of the rule book: the double reward read the total back from its text, and paid
// again on every completion the ad layer reported.
TEST_F(RaceScene, DoublingPaysTheRaceTotalOnceAndNeverAfterALoss) {
    start(1);
    toTheStart();
    rm->passedTime = 25.0f;  // time left at the end: three stars
    mm->ShowGameOverScreen();
    ASSERT_TRUE(mm->outcome()->won);
    const int total = mm->outcome()->total();
    EXPECT_EQ(total, mm->allLevels[1].reward1 + mm->outcome()->bonus);
    EXPECT_EQ(prefs().readInt("PL_Money"), total);
    EXPECT_EQ(prefs().readInt("LV1_Stars"), 3);
    EXPECT_FLOAT_EQ(prefs().readFloat("LV1_BT"), 25.0f);
    EXPECT_EQ(prefs().readInt("LV2_UL"), 1);
    ads.video->autoAnswer.reset();
    mm->EarnDoublereward();
    mm->EarnDoublereward();
    EXPECT_EQ(ads.video->shows.size(), 1u) << "one video at a time";
    EXPECT_EQ(ads.mediation->rewardedShows, 0) << "and no second network's over it";
    ads.video->answer(VideoShowResult::Finished);
    mm->DoubleFinalResult();  // a second completion report
    EXPECT_EQ(prefs().readInt("PL_Money"), 2 * total);
    EXPECT_EQ(mm->totalText->text, std::to_string(2 * total));
    EXPECT_FALSE(mm->rewardAdsDoubleBTN->interactable);
}

// The last link of the chain: code 1 shows the main network's video, and a network that
// reports its reward twice pays the race total a second time once.
TEST_F(RaceScene, TheMainNetworksDoubleRewardVideoPaysTheTotalOnce) {
    start(1);
    toTheStart();
    rm->passedTime = 25.0f;
    mm->ShowGameOverScreen();
    const int total = mm->outcome()->total();
    ads.video->rewardedReady = false;
    ads.mediation->rewardedAvailable = false;
    mm->EarnDoublereward();
    ASSERT_EQ(ads.main->rewarded.shows, 1);
    ads.main->rewarded.finish(true);
    ads.main->rewarded.rewarded.emit(AdReward{"coins", 1.0});
    EXPECT_EQ(prefs().readInt("PL_Money"), 2 * total);
    EXPECT_EQ(mm->totalText->text, std::to_string(2 * total));
    EXPECT_EQ(ads.main->rewarded.shownUnits, std::vector<std::string>{rig->context.ads.doubleRewardUnit});
}

TEST_F(RaceScene, ReplayShowsTheSecondInterstitialOnEverySecondCallAndKeepsTheLevel) {
    start(3);
    int replays = 0;
    for (; replays < 3; ++replays) {
        toTheStart();
        Menu_Manager::instance->Replay();
        rig->engine.run(3);
        ASSERT_NE(Menu_Manager::instance, nullptr);
        EXPECT_EQ(Menu_Manager::instance->currentLevelIndex, 3) << "the same race restarts";
    }
    EXPECT_EQ(ads.extra->shows, 1) << "the second interstitial, on the second replay";
    Menu_Manager::instance->ReplayOnFail();
    rig->engine.run(3);
    EXPECT_EQ(ads.extra->shows, 1) << "a retry after a loss shows no ad";
    ASSERT_NE(Player_DB::_Instance(), nullptr);
    rig->engine.destroy(Player_DB::_Instance()->gameObject());
    rig->engine.run(1);
}

// Fault of the rule book: after the last level the next-race button led to a level that
// does not exist; after a loss it led to a locked one.
TEST_F(RaceScene, NoNextRacePastTheLastLevelOrAfterALoss) {
    start(9);
    toTheStart();
    rm->passedTime = 20.0f;
    mm->ShowGameOverScreen();
    ASSERT_TRUE(mm->outcome()->won);
    EXPECT_FALSE(mm->nextButtonSecond->interactable);
    EXPECT_FALSE(mm->next2BTN->interactable);
    EXPECT_FALSE(prefs().hasKey("LV10_UL"));
    mm->PlayNextRace();
    rig->engine.run(2);
    EXPECT_EQ(Menu_Manager::instance, mm) << "no scene was loaded";
    EXPECT_EQ(Player_DB::_Instance(), nullptr);
}

TEST_F(RaceScene, PlayNextRaceGoesOnToTheNextLevelAfterAWin) {
    start(0);
    toTheStart();
    player->onFinishPosition = 2;
    mm->ShowGameOverScreen();
    ASSERT_TRUE(mm->outcome()->won);
    EXPECT_EQ(mm->rank2Txt->text, "2. YOU");
    EXPECT_EQ(mm->positionExtensionText->text, "nd");
    EXPECT_TRUE(mm->next2BTN->interactable);
    mm->PlayNextRace();
    rig->engine.run(3);
    ASSERT_NE(Menu_Manager::instance, nullptr);
    EXPECT_EQ(Menu_Manager::instance->currentLevelIndex, 1);
    EXPECT_TRUE(Menu_Manager::instance->checkPointRace);
    rig->engine.destroy(Player_DB::_Instance()->gameObject());
    rig->engine.run(1);
}

TEST_F(RaceScene, ThePauseButtonDoesNothingOnTheResultAndTheMenuRunsAtFullSpeed) {
    start(0);
    toTheStart();
    mm->ShowGameOverScreen();
    rig->engine.run(30);
    const float slow = rig->engine.timeScale();
    EXPECT_LT(slow, 0.5f);
    EXPECT_GE(slow, 0.09f);
    mm->PauseGame(false);
    mm->PauseGame(true);
    EXPECT_LE(rig->engine.timeScale(), slow);
    EXPECT_FALSE(mm->pauseUI->activeSelf());
    mm->Home();
    rig->engine.run(2);
    EXPECT_EQ(rig->engine.currentScene(), "Main_Menu");
    EXPECT_EQ(rig->engine.timeScale(), 1.0f);
    const auto* race = ads.main->interstitialFor(rig->context.ads.raceInterstitialUnit);
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->shows, 1) << "the race interstitial";
}

TEST_F(RaceScene, ARaceStartedOnItsOwnShowsThePickerAndAnotherLevelLoadsItsTrack) {
    const auto openPicker = [this] {
        rig = std::make_unique<test::SceneRig>(GameContext{});
        ASSERT_TRUE(rig->load("Main_Game"));
        rig->engine.run(2);
        mm = Menu_Manager::instance;
        ASSERT_NE(mm, nullptr);
    };
    openPicker();
    EXPECT_TRUE(mm->levelSelectionScreen->activeSelf());
    EXPECT_FALSE(mm->hasBegun);
    mm->ChooseLevel(12);  // no such level
    EXPECT_TRUE(mm->levelSelectionScreen->activeSelf());
    // The level this scene holds starts at once, and only once however often it is pressed.
    mm->ChooseLevel(0);
    rig->seconds(2.0f);
    mm->ChooseLevel(0);
    rig->seconds(1.5f);
    EXPECT_TRUE(mm->hasBegun);
    EXPECT_NEAR(mm->gameObject().getComponent<Rank_Manager>()->passedTime, 0.5f, 0.1f) << "one countdown";

    openPicker();
    mm->ChooseLevel(4);  // another track: the scene is built again for it
    rig->engine.run(3);
    ASSERT_NE(Menu_Manager::instance, nullptr);
    EXPECT_EQ(Menu_Manager::instance->currentLevelIndex, 4);
    EXPECT_EQ(Menu_Manager::instance->builtLevel, 4);
    rig->engine.destroy(Player_DB::_Instance()->gameObject());
    rig->engine.run(1);
}

// A fall in the race is the race's: the player's rider is thrown off into the harbour's
// walls, watched, back on after the rest time, and the win that follows is no clean win.
TEST_F(RaceScene, AFallIntoTheWallThrowsTheRiderPutsHimBackAndCostsTheCleanWin) {
    start(0);
    toTheStart();
    BikeControl& bike = *mm->thePlayerBike;
    BikeAnimation& anim = *bike.gameObject().getComponent<BikeAnimation>();
    Transform& rider = *anim.player;
    EXPECT_FALSE(bike.crashedOnce);

    rig->keys->setAxis("Vertical", 1.0f);
    rig->seconds(2.0f);
    rig->keys->setAxis("Horizontal", 1.0f);
    float speedAtCrash = 0.0f;
    for (int i = 0; i < 600 && !bike.crash; ++i) {
        speedAtCrash = bike.speed;
        rig->engine.frame(1.0f / 60.0f);
    }
    ASSERT_TRUE(bike.crash) << "never reached the wall";
    EXPECT_GT(speedAtCrash, 50.0f);
    EXPECT_TRUE(bike.crashedOnce);
    EXPECT_EQ(rider.parent(), nullptr) << "thrown off";
    rig->keys->setAxis("Vertical", 0.0f);
    rig->keys->setAxis("Horizontal", 0.0f);
    rig->seconds(1.0f);
    const Vec3 toRider = glm::normalize(rider.position() - mm->theBikeCam->transform().position());
    EXPECT_GT(glm::dot(toRider, mm->theBikeCam->transform().forward()), 0.99f) << "the camera watches him";

    rig->seconds(anim.RestTime);
    ASSERT_FALSE(bike.crash);
    EXPECT_EQ(rider.parent(), bike.bikeSetting.MainBody) << "back on the bike";
    EXPECT_TRUE(bike.crashedOnce) << "the race still knows he fell";
    rig->seconds(0.5f);
    EXPECT_GT(bike.transform().up().y, 0.95f) << "set upright";

    player->onFinishPosition = 1;
    mm->ShowGameOverScreen();
    ASSERT_TRUE(mm->outcome()->won);
    EXPECT_EQ(prefs().readInt(SavedRecord::NoCrashWins), 0);
}

TEST_F(RaceScene, AWinWithoutAFallCountsAsClean) {
    start(0);
    toTheStart();
    player->onFinishPosition = 1;
    mm->ShowGameOverScreen();
    ASSERT_TRUE(mm->outcome()->won);
    EXPECT_FALSE(mm->thePlayerBike->crashedOnce);
    EXPECT_EQ(prefs().readInt(SavedRecord::NoCrashWins), 1);
}

TEST_F(RaceScene, AReversedLevelShowsTheReversedSignsAndStartsAtItsStartNode) {
    start(3);
    EXPECT_TRUE(mm->ReverseDirectional->activeSelf());
    EXPECT_FALSE(mm->NormalDirctional->activeSelf());
    EXPECT_TRUE(player->reverseRace);
    EXPECT_EQ(player->progress()->startIndex(), mm->allLevels[3].startPoint);
    EXPECT_EQ(player->progress()->direction(), -1);
    // Standing on the start node's gate passes it at once.
    EXPECT_LE(player->currentIndex, mm->allLevels[3].startPoint);
}

} // namespace
} // namespace skid

namespace skid {
namespace {

// Every bike of a race knows the game's road surfaces, so its wheels throw dust on dirt and
// sound of the road they are on; before, the race's bikes had none of the table and rode
// silent and dustless on every surface.
TEST_F(RaceScene, EveryBikeKnowsTheRoadSurfacesAndTheRoadTakesSkidMarks) {
    start(0);
    std::vector<BikeControl*> bikes = rig->engine.findAll<BikeControl>();
    ASSERT_EQ(bikes.size(), 4u);
    for (const BikeControl* b : bikes) {
        const auto& table = b->bikeSetting.hitGround;
        const bool hasDirt = std::any_of(table.begin(), table.end(), [](const HitGround& h) {
            return h.tag == "dirt" && h.grounded && h.brakeSound && h.groundSound;
        });
        EXPECT_TRUE(hasDirt) << b->gameObject().name();
    }
    EXPECT_NE(rig->engine.find("Skidmarks"), nullptr);
}

} // namespace
} // namespace skid
