#pragma once
// The race scene's manager, "Main_Game": one per scene, published as Menu_Manager::instance.
// It owns the level table, the player's bikes and rider skins and every widget of the HUD,
// the countdown, the pause menu and the result screen; it sets the chosen level up, runs
// the countdown, hands control over at "GO!", shows the result and writes it to the saved
// record, and answers the pause, retry, continue and reward buttons.
//
// One race per scene: the level is set up once, the result is shown once, and once it is
// shown the race is over (raceOver()): no later trigger, checkpoint or clock changes it.
// Set-up, countdown and per-frame work are in Menu_Manager.cpp; the result and the flows
// behind the buttons in Menu_ManagerFlows.cpp.
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Task.h"
#include "race/LevelRecord.h"
#include "progress/myAchievements.h"
#include "race/RaceResult.h"

namespace skid {

class AudioSource;
class BikeCamera;
class Camera;
class BikeControl;
class GameObject;
class Material;
class MeshRenderer;
class Player_DB;
class Starting_Effect;
class Texture;
class UiButton;
class UiImage;
class UiRect;
class UiText;
enum class RewardCode : int;

class Menu_Manager : public Component {
public:
    using levels = LevelRecord;

    static inline Menu_Manager* instance = nullptr;

    // ---- Screens and widgets (scene)
    GameObject* levelSelectionScreen = nullptr;
    GameObject* gameOverScreen = nullptr;
    GameObject* cpScreen1 = nullptr;
    GameObject* raceScreen1 = nullptr;
    int32_t total_checkpoint = 0;
    int32_t checkPointsPassed = 0;
    GameObject* videoAdUnavailUI = nullptr;
    GameObject* screen1LostHeading = nullptr;
    GameObject* screen1WonHeading = nullptr;
    GameObject* lostHeading = nullptr;
    GameObject* wonHeading = nullptr;
    UiText* positionText = nullptr;
    UiText* positionExtensionText = nullptr;
    UiText* levelRewardText = nullptr;
    UiText* bonusRewardText = nullptr;
    UiText* totalText = nullptr;
    UiText* victoryText = nullptr;
    UiText* cpExtraTimeText = nullptr;
    UiText* cpRemarkText = nullptr;
    UiText* racePositionScr1Text = nullptr;
    UiImage* star1 = nullptr;
    UiImage* star2 = nullptr;
    UiImage* star3 = nullptr;
    std::shared_ptr<Texture> starComplete;
    Vec4 starCompleteColor{1.0f, 0.82f, 0.2f, 1.0f};  // tint of an earned star
    BikeCamera* theBikeCam = nullptr;
    Starting_Effect* camSE = nullptr;
    // Played as the result comes up, while the race's own sound fades out; set to stand above
    // the listener's volume, so only the sound setting silences it. Optional.
    AudioSource* finishSting = nullptr;
    UiText* rank1Txt = nullptr;
    UiText* rank2Txt = nullptr;
    UiText* rank3Txt = nullptr;
    UiText* rank4Txt = nullptr;
    UiText* timing1Txt = nullptr;
    UiText* timing2Txt = nullptr;
    UiText* timing3Txt = nullptr;
    UiText* timing4Txt = nullptr;
    UiImage* screen2Circle = nullptr;
    std::vector<levels> allLevels;
    std::vector<BikeControl*> playerBikes;
    std::vector<std::shared_ptr<Material>> playerSkins;
    BikeControl* thePlayerBike = nullptr;
    Player_DB* theDB = nullptr;
    int32_t bikeChoice = 0;
    int32_t skinChoice = 0;
    MeshRenderer* playerRenderer = nullptr;
    GameObject* NormalDirctional = nullptr;
    GameObject* ReverseDirectional = nullptr;
    GameObject* NormalDirectionPole = nullptr;
    GameObject* ReverseDirectionaPole = nullptr;
    int32_t currentLevelIndex = 0;
    GameObject* TouchBrake = nullptr;
    GameObject* TiltBrake = nullptr;
    UiText* countDownText = nullptr;
    UiText* typeOfRaceText = nullptr;
    float countDownIncSpeed = 0.02f;  // scale growth per rendered frame
    float colorFadeSpeed = 0.015f;    // opacity loss per rendered frame
    bool incSize = false;
    bool seeningAds = false;
    Vec4 fontColor{1.0f};
    float colorAlpha = 1.0f;
    GameObject* pauseUI = nullptr;
    bool isPaused = false;
    GameObject* bikeUI = nullptr;
    float minTimeScale = 0.0f;
    int32_t customBikeChoice = 0;
    bool checkPointRace = false;
    UiButton* nextButtonFirst = nullptr;
    UiButton* nextButtonSecond = nullptr;
    UiButton* RetryBTN = nullptr;
    UiButton* next2BTN = nullptr;
    UiButton* rewardAdsDoubleBTN = nullptr;
    GameObject* resultPage1 = nullptr;  // the page transition shows page 2 and hides page 1
    GameObject* resultPage2 = nullptr;
    bool hasWon = false;
    UiImage* tchImage = nullptr;
    UiImage* tiltImage = nullptr;
    bool hasBegun = false;
    std::vector<std::string> botNames;
    GameObject* RewardedSaveScreen = nullptr;
    bool soundOn = true;
    UiText* soundStatusText = nullptr;
    GameObject* noTiltControls = nullptr;
    UiRect* raceBTN = nullptr;
    UiRect* brakeBTN = nullptr;
    int32_t noTimesFirst = 0;
    int32_t noRacesWithoutCrashing = 0;
    GameObject* trialBikePurchasePrompt = nullptr;
    UiText* checkpointMessageText = nullptr;  // "+10s" when no bonus display shows it

    // ---- Not in the scene: how the table relates to the built scene
    // The level this scene was built for; choosing another one reloads the scene for it.
    int32_t builtLevel = 0;
    uint32_t seed = 1;  // the result's drawn standings
    myAchievements achievements;  // the platform's identifiers (settings)
    // A race scene started on its own picks this level in its picker at once (the command line).
    std::optional<int32_t> chooseOnStart;

    // ---- Set-up and race start (Menu_Manager.cpp)
    void ChooseLevel(int i);
    void BeginMatch(int i);
    void SetControlsTo(int i);
    void ToggleSound();
    void EnableLevelSelection(bool flag);
    Task StartCountDown(int i);
    Task IncreaseSmoothSpeed();

    // ---- Result (Menu_ManagerFlows.cpp)
    void ShowGameOverScreen();
    void finishingPause();
    void CalculatePlayerTimings(UiText* t, float passedTime, bool playerLine);
    void NextGameResults();
    void DoubleFinalResult();
    void PlayNextRace();

    // ---- Pause, retry and continue (Menu_ManagerFlows.cpp)
    void PauseGame(bool flag);
    void Replay();
    void ReplayOnFail();
    void Home();
    void HomePause();
    void LoadMainScene();
    void EnableRewardedScreen(bool flag);
    void ExtraTimeGameButton();
    void ResumeGameRewarded();
    void EndGameRewarded();
    void EarnDoublereward();
    void ShowVideoAdWarning(bool flag);
    void CallDeactiveWarning();
    void ShowTrialBikePromptWindow(bool flag);
    void ConfimPurchasingTrialBike();

    // ---- What the rest of the race and the app read
    bool raceOver() const { return outcome_.has_value(); }
    const std::optional<RaceOutcome>& outcome() const { return outcome_; }
    const LevelRecord* currentLevel() const;
    int levelCount() const { return static_cast<int>(allLevels.size()); }
    int finishingPosition() const { return position_; }
    float recordedTime() const { return raceTime_; }
    bool doubled() const { return doubled_; }
    // The player's bike stopped racing (end reached, or the clock ran out): it brakes.
    void playerStopped();
    void showCheckpointMessage(const std::string& text);
    // Whether the pause button works now: racing, not on the result or the offer.
    bool canPause() const;
    bool offerShown() const { return offerShown_; }
    // Achievements this scene reported, in order (also sent to the reporter).
    const std::vector<RaceAchievement>& reported() const { return reported_; }

protected:
    void onCreated() override;
    void onStart() override;
    void update() override;
    void onDestroy() override;

public:
    void onAppPause(bool paused) override;

private:
    void applySoundSetting();
    void applyControlLayout(int mode);
    void prepareScene();
    void animateCountdownText();
    void slowMotionFade();
    Camera* effectsCamera();  // the camera on camSE's object, which carries blur and grayscale
    void setBlur(bool on);
    void setGrayscale(bool on);
    void tickWarning();
    Player_DB& holder();
    void setListenerVolume(float v);
    float soundVolume() const { return soundOn ? 1.0f : 0.0f; }
    void fillCheckpointPage(const RaceOutcome& o);
    void fillSprintPage(const RaceOutcome& o);
    void fillRewards(const RaceOutcome& o);
    void showStars(int earned);
    void fillHeadings(bool won);
    RaceFinish finishOfThisRace() const;
    void requestVideo(RewardCode code);

    bool levelChosen_ = false;
    std::optional<RaceOutcome> outcome_;
    int position_ = 0;
    float raceTime_ = 0.0f;
    bool doubled_ = false;
    bool extraTimeGiven_ = false;
    bool offerShown_ = false;
    Camera* effectsCamera_ = nullptr;
    float warningLeft_ = 0.0f;  // real seconds the no-video notice stays up
    bool playerWasAI_ = false;  // the player's bike had a computer driver before it stopped
    std::vector<RaceAchievement> reported_;
    std::mt19937 random_;
};

} // namespace skid
