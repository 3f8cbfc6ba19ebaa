// Menu_Manager: the result and what the buttons of the result, the pause menu and the
// extra-time offer do, including the rewarded videos they ask for.
#include "race/Menu_Manager.h"

#include <algorithm>

#include "ai/AI_Movement.h"
#include "frontend/AdPlacements.h"
#include "frontend/SavedRecord.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "frontend/Info_Prompter.h"
#include "progress/AchievementReport.h"
#include "progress/Player_Bonuses.h"
#include "progress/Player_DB.h"
#include "race/FinishBrake.h"
#include "race/RaceClockText.h"
#include "race/Rank_Manager.h"
#include "race/playerPosition.h"
#include "vehicle/BikeControl.h"

namespace skid {

namespace record = SavedRecord;

namespace {

constexpr Vec4 kYellow{1.0f, 1.0f, 0.0f, 1.0f};
constexpr Vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr float kExtraTime = 15.0f;       // s on the clock after the extra-time video
constexpr float kWarningSeconds = 5.0f;   // real s the no-video notice stays up

void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}
void showWidget(Component* c, bool on) {
    if (c) c->gameObject().setActive(on);
}
void setText(UiText* t, const std::string& s) {
    if (t) t->text = s;
}
void setInteractable(UiButton* b, bool on) {
    if (b) b->interactable = on;
}
Achievement toAchievement(RaceAchievement a) {
    switch (a) {
        case RaceAchievement::GetSetGo: return Achievement::GetSetGo;
        case RaceAchievement::ExpertRider: return Achievement::ExpertRider;
        case RaceAchievement::StreetChamp: return Achievement::StreetChamp;
        case RaceAchievement::RacingChamp: return Achievement::RacingChamp;
    }
    return Achievement::GetSetGo;
}

// A coin figure on the result page: "x" for nothing.
std::string coins(int n) { return n < 1 ? "x" : std::to_string(n); }

} // namespace

// ---- Result ---------------------------------------------------------------------------

void Menu_Manager::finishingPause() {
    engine().setTimeScale(0.5f);
    minTimeScale = 0.1f;
    setGrayscale(true);
    setListenerVolume(0.0f);
    isPaused = true;
    show(bikeUI, false);
}

RaceFinish Menu_Manager::finishOfThisRace() const {
    const auto* rm = gameObject().getComponent<Rank_Manager>();
    const auto* player = thePlayerBike ? thePlayerBike->gameObject().getComponent<playerPosition>() : nullptr;
    RaceFinish f;
    f.levelIndex = currentLevelIndex;
    f.levelCount = levelCount();
    f.kind = raceKindOf(currentLevelIndex);
    f.raceTime = rm ? rm->passedTime : 0.0f;
    if (f.kind == RaceKind::Sprint) {
        f.position = player && player->onFinishPosition != 0 ? player->onFinishPosition : (rm ? rm->lastPlayerRank : 0);
    }
    if (const auto* bonuses = thePlayerBike ? thePlayerBike->gameObject().getComponent<Player_Bonuses>() : nullptr) {
        f.airTime = bonuses->totalAirTime;
        f.topSpeedTime = bonuses->totalmsTime;
    }
    f.crashedOnce = thePlayerBike && thePlayerBike->crashedOnce;
    return f;
}

void Menu_Manager::ShowGameOverScreen() {
    // Shown once per race: afterwards the race is over and nothing can pay it again.
    if (raceOver() || !currentLevel()) return;
    show(gameOverScreen, true);
    finishingPause();
    if (finishSting && soundOn) finishSting->play();
    if (auto* rm = gameObject().getComponent<Rank_Manager>()) rm->startCountingTime = false;

    const RaceFinish finish = finishOfThisRace();
    position_ = finish.position;
    raceTime_ = finish.raceTime;
    PrefsStore* prefs = engine().system<PrefsStore>();
    const StoredProgress stored = prefs ? RaceResult::read(*prefs, currentLevelIndex) : StoredProgress{};
    const RaceOutcome o = RaceResult::decide(finish, *currentLevel(), stored);
    if (prefs) RaceResult::save(*prefs, currentLevelIndex, o);
    outcome_ = o;
    hasWon = o.won;
    noTimesFirst = o.after.firstPlaces;
    noRacesWithoutCrashing = o.after.noCrashWins;

    if (finish.kind == RaceKind::Checkpoint) fillCheckpointPage(o);
    else fillSprintPage(o);
    fillRewards(o);
    fillHeadings(o.won);
    // The flags went into the record with the result; the reports follow.
    for (RaceAchievement a : o.reports) {
        reported_.push_back(a);
        AchievementReport::send(engine(), achievements, toAchievement(a));
    }
}

void Menu_Manager::fillCheckpointPage(const RaceOutcome& o) {
    show(cpScreen1, true);
    show(raceScreen1, false);
    showWidget(screen2Circle, false);
    setText(positionText, "");
    setText(positionExtensionText, "");
    if (o.won) {
        setText(cpExtraTimeText, std::to_string(static_cast<int>(raceTime_)) + "sec");
        setText(cpRemarkText, "Yes! You rode through all the checkpoints!");
    } else {
        setText(cpExtraTimeText, "0 sec");
        setText(cpRemarkText, "You were unable to finish the race in time.");
    }
    showStars(o.stars);
}

void Menu_Manager::fillSprintPage(const RaceOutcome& o) {
    show(cpScreen1, false);
    show(raceScreen1, true);
    showWidget(screen2Circle, true);
    const int p = position_;
    setText(positionText, std::to_string(p));
    setText(racePositionScr1Text, std::to_string(p));
    setText(positionExtensionText, RaceResult::ordinalSuffix(p));
    UiText* ranks[] = {rank1Txt, rank2Txt, rank3Txt, rank4Txt};
    UiText* times[] = {timing1Txt, timing2Txt, timing3Txt, timing4Txt};
    for (const StandingLine& line : RaceResult::standings(p, raceTime_, botNames, random_)) {
        const size_t k = static_cast<size_t>(line.position - 1);
        setText(ranks[k], std::to_string(line.position) + ". " + line.name);
        if (line.isPlayer && ranks[k]) ranks[k]->color = kYellow;
        CalculatePlayerTimings(times[k], line.time, line.isPlayer);
    }
    showStars(o.stars);
}

void Menu_Manager::showStars(int earned) {
    UiImage* stars[] = {star1, star2, star3};
    for (int k = 0; k < 3 && k < earned; ++k) {
        if (!stars[k]) continue;
        stars[k]->sprite = starComplete;
        stars[k]->color = starCompleteColor;
    }
}

void Menu_Manager::fillRewards(const RaceOutcome& o) {
    setText(levelRewardText, coins(o.levelReward));
    setText(bonusRewardText, coins(o.bonus));
    setText(totalText, coins(o.total()));
}

void Menu_Manager::fillHeadings(bool won) {
    show(wonHeading, won);
    show(screen1WonHeading, won);
    show(lostHeading, !won);
    show(screen1LostHeading, !won);
    if (victoryText) {
        victoryText->text = won ? "YOU WON!" : "YOU LOST!";
        victoryText->color = won ? kGreen : kRed;
    }
    showWidget(RetryBTN, !won);
    // No level past the last one, and none after a lost race.
    const bool next = won && currentLevelIndex + 1 < levelCount();
    setInteractable(next2BTN, next);
    if (!next) setInteractable(nextButtonSecond, false);
    // Nothing to double after a loss or a race that paid nothing.
    if (!won || !outcome_ || outcome_->total() < 1) showWidget(rewardAdsDoubleBTN, false);
}

void Menu_Manager::CalculatePlayerTimings(UiText* t, float time, bool playerLine) {
    if (!t) return;
    if (playerLine) t->color = kYellow;
    t->text = RaceClockText::result(time);
}

void Menu_Manager::NextGameResults() {
    showWidget(nextButtonFirst, false);
    show(resultPage1, false);
    show(resultPage2, true);
    if (Info_Prompter* flags = Info_Prompter::myInfoPrompterInstance()) {
        if (flags->bikeTrialUsed) show(trialBikePurchasePrompt, true);
        else flags->goDirectlyToGarage = false;
    }
    if (auto* ads = engine().system<AdPlacements>()) ads->showInterstitial(AdSlot::RaceInterstitial);
}

void Menu_Manager::DoubleFinalResult() {
    // The race's own total, once, however often a video reports completion.
    if (!outcome_ || !outcome_->won || doubled_ || outcome_->total() < 1) return;
    doubled_ = true;
    setInteractable(rewardAdsDoubleBTN, false);
    if (PrefsStore* prefs = engine().system<PrefsStore>()) record::changeCoins(*prefs, outcome_->total());
    setText(totalText, std::to_string(2 * outcome_->total()));
}

Player_DB& Menu_Manager::holder() {
    if (!theDB) theDB = Player_DB::_Instance();
    if (!theDB) {
        // The race scene was started on its own: the next scene learns the choices from a
        // holder made here, as the menu would have made it.
        GameObject& o = engine().createObject("Player_DB");
        theDB = &o.addComponent<Player_DB>();
        engine().flushLifecycle();
        theDB->bikeChoice = bikeChoice;
        theDB->skinChoice = skinChoice;
        theDB->levelChoice = currentLevelIndex;
    }
    return *theDB;
}

void Menu_Manager::PlayNextRace() {
    const int next = currentLevelIndex + 1;
    if (!outcome_ || !outcome_->won || next >= levelCount()) return;
    holder().levelChoice = next;
    engine().loadScene("Main_Game");
}

// ---- Pause, retry and return ----------------------------------------------------------

bool Menu_Manager::canPause() const { return hasBegun && !raceOver() && !offerShown_; }

void Menu_Manager::PauseGame(bool flag) {
    if (flag ? (!canPause() || isPaused) : (!isPaused || raceOver())) return;
    minTimeScale = 0.0f;
    if (flag) {
        engine().setTimeScale(0.5f);
        setListenerVolume(0.0f);
    } else {
        setListenerVolume(soundVolume());
        engine().setTimeScale(1.0f);
    }
    setGrayscale(flag);
    show(bikeUI, !flag);
    isPaused = flag;
    show(pauseUI, flag);
}

void Menu_Manager::onAppPause(bool paused) {
    if (paused) PauseGame(true);
}

void Menu_Manager::Replay() {
    if (auto* ads = engine().system<AdPlacements>()) ads->showSecondInterstitialEverySecondCall();
    ReplayOnFail();
}

void Menu_Manager::ReplayOnFail() {
    holder().levelChoice = currentLevelIndex;
    engine().loadScene("Main_Game");
}

void Menu_Manager::Home() {
    if (auto* ads = engine().system<AdPlacements>()) ads->showInterstitial(AdSlot::RaceInterstitial);
    LoadMainScene();
}

void Menu_Manager::HomePause() {
    if (auto* ads = engine().system<AdPlacements>()) ads->showInterstitial(AdSlot::SecondInterstitial);
    LoadMainScene();
}

void Menu_Manager::LoadMainScene() {
    // The menu has no race manager to undo the pause's or the finish's slow motion.
    engine().setTimeScale(1.0f);
    setListenerVolume(soundVolume());
    engine().loadScene("Main_Menu");
}

// ---- Extra time and rewarded videos ---------------------------------------------------

void Menu_Manager::EnableRewardedScreen(bool flag) {
    // The clock asks again on every frame it stays out: the offer opens once.
    if (flag && offerShown_) return;
    log("Entered from extra time");
    show(RewardedSaveScreen, flag);
    setListenerVolume(flag ? 0.0f : soundVolume());
    offerShown_ = flag;
}

void Menu_Manager::requestVideo(RewardCode code) {
    // The advertising layer stores the code and answers a watched video with DoubleFinalResult
    // or ResumeGameRewarded, a missing one with the notice; a skipped one leaves the screen.
    if (auto* ads = engine().system<AdPlacements>()) {
        ads->showRewardedVideo(code);
        return;
    }
    ShowVideoAdWarning(false);
    ShowVideoAdWarning(true);
}

void Menu_Manager::ExtraTimeGameButton() {
    if (!offerShown_ || raceOver() || extraTimeGiven_) return;
    seeningAds = true;
    requestVideo(RewardCode::ExtraTime);
}

void Menu_Manager::ResumeGameRewarded() {
    // Once per race, and only while the offer is open.
    if (!offerShown_ || raceOver() || extraTimeGiven_) return;
    extraTimeGiven_ = true;
    log("Entered from ads time");
    engine().setTimeScale(1.0f);
    auto* player = thePlayerBike ? thePlayerBike->gameObject().getComponent<playerPosition>() : nullptr;
    if (auto* rm = gameObject().getComponent<Rank_Manager>()) rm->passedTime = kExtraTime;
    if (player) {
        player->timedOut = false;
        // The continued race completes anew: left set, a bike that reaches the end node
        // straight after the reset would never be seen finishing, and the race never ends.
        player->completedRace = false;
        player->ForcedResetPosition();
    }
    if (thePlayerBike) {
        if (auto* brake = thePlayerBike->gameObject().getComponent<FinishBrake>(); brake && brake->engaged) {
            brake->engaged = false;
            thePlayerBike->isAIControlled = playerWasAI_;
            thePlayerBike->brake = false;
        }
        if (auto* autopilot = thePlayerBike->gameObject().getComponent<AI_Movement>()) autopilot->startRacing = true;
        else thePlayerBike->activeControl = true;
    }
    EnableRewardedScreen(false);
    seeningAds = false;
}

void Menu_Manager::EndGameRewarded() {
    if (!offerShown_ || raceOver()) return;
    EnableRewardedScreen(false);
    if (auto* player = thePlayerBike ? thePlayerBike->gameObject().getComponent<playerPosition>() : nullptr) {
        player->completedRace = false;
        player->timedOut = false;
        player->CompleteRace();
    }
}

void Menu_Manager::EarnDoublereward() {
    if (!outcome_ || !outcome_->won || doubled_ || outcome_->total() < 1) return;
    requestVideo(RewardCode::DoubleRaceReward);
}

void Menu_Manager::ShowVideoAdWarning(bool flag) {
    log(std::string("Called") + (flag ? "True" : "False"));
    show(videoAdUnavailUI, flag);
    warningLeft_ = 0.0f;
    if (!flag) return;
    log(std::string("Called") + (flag ? "True" : "False"));
    // Counted in real time: in game time the notice would stay up for good behind the
    // stopped extra-time offer, and ten times longer in the result's slow motion.
    warningLeft_ = kWarningSeconds;
}

void Menu_Manager::tickWarning() {
    if (warningLeft_ <= 0.0f) return;
    warningLeft_ -= engine().time().unscaledDelta;
    if (warningLeft_ <= 0.0f) CallDeactiveWarning();
}

void Menu_Manager::CallDeactiveWarning() {
    log("Enterd");
    ShowVideoAdWarning(false);
}

void Menu_Manager::ShowTrialBikePromptWindow(bool flag) { show(trialBikePurchasePrompt, flag); }

void Menu_Manager::ConfimPurchasingTrialBike() {
    if (Info_Prompter* flags = Info_Prompter::myInfoPrompterInstance()) flags->goDirectlyToGarage = true;
    Home();
}

// ---- The player's bike after its race -----------------------------------------------------

void Menu_Manager::playerStopped() {
    if (!thePlayerBike) return;
    // The race drives the bike now: it brakes to a stop on the road.
    if (auto* autopilot = thePlayerBike->gameObject().getComponent<AI_Movement>()) autopilot->startRacing = false;
    auto* brake = thePlayerBike->gameObject().getComponent<FinishBrake>();
    if (!brake || brake->engaged) return;
    playerWasAI_ = thePlayerBike->isAIControlled;
    // Inputs the race writes are left alone by the rider's input stage.
    thePlayerBike->isAIControlled = true;
    brake->engaged = true;
}

void Menu_Manager::showCheckpointMessage(const std::string& text) {
    if (!checkpointMessageText) return;
    checkpointMessageText->text = text;
    checkpointMessageText->gameObject().setActive(true);
    invoke([this] {
        if (checkpointMessageText) checkpointMessageText->gameObject().setActive(false);
    }, 2.0f);
}

} // namespace skid
