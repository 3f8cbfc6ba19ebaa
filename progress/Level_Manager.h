#pragma once
// The level selection screen of the menu: one button per level with its padlock, stars and
// recorded time, read from the saved record each time the screen first runs; choosing an
// unlocked level records it in the choice holder and loads "Main_Game" asynchronously behind
// a loading screen with a random tip and a bar that follows the real load.
//
// Level 0 is always open; any other level is open exactly when its unlock key holds 1. A
// stored star count is shown as 0 to 3 stars whatever the record holds. Once a level is
// chosen the screen takes no second choice; a load that fails gives the screen back.
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace skid {

class GameObject;
class Player_DB;
class UiImage;
class UiText;
struct SceneLoadProgress;

class Level_Manager : public Component {
public:
    static constexpr const char* kRaceScene = "Main_Game";
    static constexpr const char* kNoTime = "-- : -- : --";
    static constexpr int kStars = 3;

    // One level's record and widgets; element i of levelDetails is level i.
    struct levelEntry {
        int32_t levelNumber = 0;      // for the designer; not read
        std::string levelUnlockPF;    // int, 1 = unlocked
        std::string levelStarsPF;     // int, 0 to 3
        std::string levelBestTime;    // float, race clock seconds, 0 = none yet
        UiImage* lockImage = nullptr;
        UiText* levelNum = nullptr;
        UiText* bestTimeText = nullptr;
        std::array<UiImage*, kStars> Stars{};
        bool isUnlocked = false;      // run time: the level may be started
    };

    Player_DB* theDB = nullptr;  // found at first run
    std::vector<levelEntry> levelDetails;
    std::vector<std::string> allTips;
    GameObject* loadingScreen = nullptr;
    UiText* loadingTipTxt = nullptr;
    UiImage* loadingBar = nullptr;  // fill amount 0 ... 1
    GameObject* blockingIMG = nullptr;
    std::shared_ptr<const SceneLoadProgress> ao;  // the load underway
    uint32_t seed = 1;                            // the tips' random stream

    void InitializeLevelStats();
    void ApplyLevel(int i);
    void LoadSelectedLevel();
    Task LoadAsynchronously(std::string levelName);

    // The key names the race result writes for level i.
    static levelEntry keysFor(int i);

protected:
    void onStart() override;

private:
    void fill(levelEntry& entry, int index) const;

    std::mt19937 random_;
};

} // namespace skid
