#pragma once
// The garage of the menu scene: the bikes on their stand one at a time, the rider model beside
// them, and the menu camera gliding between the overview, the three upgrade views of the bike
// on show and rider selection. Browsing wraps round both lists. The bike on show is the bike
// the race will use; the rider on show when the player moves on is the rider skin.
//
// Purchases and upgrades (Garage_ManagerPurchases.cpp) are two-step: a button asks the
// question with the price, a confirm pays and records. The question remembers what it asked
// about (GarageQuestion); it closes when the view or the item on show changes, and a confirm
// reads the balance from the saved record again, refuses an item already owned or a balance
// that is short, and pays coins and item in one step (SavedRecord::buy).
//
// Camera views (`currentPos`): 0 overview, 1 engine, 2 tyres, 3 brakes, 4 rider selection.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/GarageQuestion.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Task.h"
#include "progress/myAchievements.h"

namespace skid {

class Camera;
class Garage_Bike_Stats;
class GameObject;
class Info_Prompter;
class Material;
class MeshRenderer;
class Player_DB;
class Rider_Idles_Garage;
class Transform;
class UiImage;
class UiScreenAnimation;
class UiText;
struct PostEffects;

class Garage_Manager : public Component {
public:
    static constexpr int32_t kOverview = 0, kEngineView = 1, kTyresView = 2, kBrakesView = 3, kRiderSelection = 4;
    static constexpr int32_t kTopLevel = 3;

    // The stat texts, bars and buttons of the bike on show. Each part's "Button" is its upgrade
    // button, its "MaxButton" the sign shown instead at level 3.
    struct bikeStats {
        UiText* bikeNameHeading = nullptr;
        UiText* bikeCostText = nullptr;
        UiImage* bikeEngineBar = nullptr;
        UiText* bikeEngineText = nullptr;
        GameObject* BikeEngineButton = nullptr;
        GameObject* BikeEngineMaxButton = nullptr;
        UiImage* bikeBrakesBar = nullptr;
        UiText* bikeBrakesText = nullptr;
        GameObject* BikeBrakeButton = nullptr;
        GameObject* BikeBrakeMaxButton = nullptr;
        UiImage* bikeTyresBar = nullptr;
        UiText* bikeTyresText = nullptr;
        GameObject* BikeTyreButton = nullptr;
        GameObject* BikeTyreMaxButton = nullptr;
    };

    // ---- Catalogue and scene settings
    std::vector<GameObject*> allBikes;                     // each with Garage_Bike_Stats and a Turntable
    std::vector<std::shared_ptr<Material>> allRiders;      // rider skins; rider 0 is free
    std::vector<int32_t> riderCosts;                       // rider k at entry k - 1
    std::vector<std::string> riderUnlockPPs;               // rider k's key at entry k - 1
    std::vector<bool> isRiderUnlocked;                     // rider k owned, at entry k - 1
    UiText* riderPriceText = nullptr;
    int32_t currentBikeIndex = 0;
    int32_t currentRiderIndex = 0;
    MeshRenderer* riderRen = nullptr;                      // the rider model's suit: the rest of it follows
    Rider_Idles_Garage* rig = nullptr;
    bikeStats bikeTexts;
    Garage_Bike_Stats* currentBike = nullptr;
    Player_DB* theDB = nullptr;                            // found at garage start
    Camera* theCam = nullptr;
    PostEffects* camDOF = nullptr;                         // the camera's effects: depth of field in upgrade views
    Vec3 camStartPos{0.0f}, camStartRot{0.0f};             // the overview pose, taken at garage start
    int32_t currentPos = kOverview;
    float lerpSpeed = 5.0f;
    Vec3 targetPos{0.0f}, targetRot{0.0f};
    bool calledOnce = false;                               // the camera's arrival at this view was handled
    GameObject* garageUI = nullptr;                        // browse, back and move-on
    GameObject* updateUI = nullptr;                        // the upgrade question
    UiText* upadteUIText = nullptr;
    GameObject* lockIMG = nullptr;
    GameObject* buyBTN = nullptr;
    int32_t playerMoney = 0;                               // the balance, refreshed every frame
    GameObject* purchaseWindow = nullptr;                  // the purchase question
    UiText* purchaseText = nullptr;
    GameObject* upgradeStatsHud = nullptr;
    UiScreenAnimation* garageAnime = nullptr;
    UiScreenAnimation* levelAnime = nullptr;
    int32_t currentEngineCost = 0, currentBrakesCost = 0, currentTyresCost = 0;
    GameObject* levelSelectionInterface = nullptr;
    Transform* characterSelectionCamPos = nullptr;
    Info_Prompter* theIF = nullptr;                        // found at garage start

    // ---- This game's additions
    GameObject* garageOBJ = nullptr;           // the menu's garage screen (the main menu will own it)
    std::vector<std::string> riderNames;       // rider k's name, shown in rider selection
    UiText* riderNameText = nullptr;
    UiText* bikeStatsText = nullptr;           // the bike's figures under its name
    GameObject* notEnoughCoins = nullptr;      // notice when the balance is short of a price
    GameObject* videoUnavailable = nullptr;    // notice when no trial video can be shown
    GameObject* trialBTN = nullptr;            // the trial control of a locked bike
    GameObject* trialPrompt = nullptr;         // "ride it for one race after a video?"
    UiText* trialText = nullptr;
    float noticeSeconds = 2.5f;
    bool developerKeys = false;                // F2 to F5 as below; off in a player's game
    myAchievements achievements;               // the platform's identifiers

    // ---- Browsing (Garage_Manager.cpp)
    void FillValuesForCurrentBike();
    void InitializeRiderLocks();
    void DisplayNextBike();
    void DisplayPrevBike();
    void ResetCamera();
    void GoBack();
    void GoNextToCharacterSelection();
    void GoNextToLevelSelection();
    void LevelsBack();
    Task DisableLevelsScreen(float f);
    Task HideGarageAfter(float f);

    // ---- Purchases and upgrades (Garage_ManagerPurchases.cpp)
    void BuyBike();
    void ConfirmBuying();
    void CancelBuying();
    void UpgradeEngine();
    void UpgradeTyres();
    void UpgradeBrakes();
    void ConfirmUpgradation();
    // The bike trial: the prompt of a locked bike, its video, and the reward that takes the
    // bike to rider selection for one race.
    void TryBike();
    void ConfirmTrial();
    void CancelTrial();
    void BikeTrialReward();
    // The no-video notice, as the advertising layer shows it when no trial video can be shown.
    void ShowVideoAdWarning(bool flag);

    const GarageQuestion& question() const { return question_; }
    // The price of the next step of a part at `level` (0 to 2), or nothing.
    static bool upgradePrice(const Garage_Bike_Stats& bike, int32_t level, int32_t& price);

protected:
    void onStart() override;
    void update() override;

private:
    enum class Part { Engine, Tyres, Brakes };
    struct PartRefs {
        int32_t* level;
        const std::string* key;
        int32_t* cost;
        UiImage* bar;
        UiText* text;
        GameObject* button;
        GameObject* maxButton;
    };
    PartRefs part(Part p);
    static Part partOfView(int32_t view);
    static GarageQuestion::Item itemOf(Part p);

    // Browsing
    void showBike(int32_t index);
    void browse(int32_t step);
    void fillPart(Part p);
    void setTurntable(bool on);
    void setDepthOfField(bool on);
    void setRiderSkin();
    bool riderOwned(int32_t rider) const;
    // Per frame
    void chooseTarget();
    void arrive();
    void glide();
    void developmentKeys();
    void showRider();
    // Purchases
    int32_t balance();
    void askUpgrade(Part p);
    void confirmUpgrade(Part p);
    void closeQuestion();
    void notice(GameObject* which);
    void report(Achievement which);

    GarageQuestion question_;
    int32_t trialAsked_ = -1;  // the bike whose trial video is playing
};

} // namespace skid
