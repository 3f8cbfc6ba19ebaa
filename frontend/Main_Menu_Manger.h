#pragma once
// The main page of the menu scene, after the splash: at each load of the menu it grants the
// first-run coins (once per saved record), draws the music, sound and control settings as
// they are stored, reports KA CHING! once a balance of 30000 is reached, and opens the garage
// at once when the race sent the player back to buy a tried bike. Its buttons open the
// garage (play), the settings, free coins for a rewarded video, the more-games, advertised
// game and privacy-policy pages in the browser, and the quit question.
//
// Shares its object with Garage_Manager. Every address is a setting (assets/data/menu.json),
// opened through the engine's UrlOpener.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "progress/myAchievements.h"

namespace skid {

class AudioSource;
class GameObject;
class Info_Prompter;
class MenuToggleSwitch;
class UiImage;
class UiScreenAnimation;

class Main_Menu_Manger : public Component {
public:
    static constexpr int kCoinAid = 10000;
    static constexpr int kKaChingBalance = 30000;
    static constexpr Vec4 kSelectorGrey{0.294f, 0.294f, 0.294f, 1.0f};

    // ---- Scene settings
    std::string moreGamesURL;
    std::string adGameURL;
    GameObject* settingsDialogue = nullptr;
    GameObject* exitPromptScreen = nullptr;
    UiScreenAnimation* garageAnime = nullptr;
    GameObject* garageOBJ = nullptr;
    std::string PP_Music, PP_Sound, PP_Controls;  // keys of the three settings
    bool musicOn = true;
    bool soundOn = true;
    MenuToggleSwitch* musicAnime = nullptr;
    MenuToggleSwitch* soundAnime = nullptr;
    GameObject* musicBTN = nullptr;  // each with children "Image", "Text" and "Text (1)"
    GameObject* soundBTN = nullptr;
    UiImage* tchImage = nullptr;
    UiImage* tiltImage = nullptr;
    GameObject* musicObjs = nullptr;  // everything that plays menu music
    GameObject* soundObjs = nullptr;  // everything that plays menu sounds
    Info_Prompter* theIP = nullptr;   // found at start
    AudioSource* mmSound = nullptr;   // the menu music
    GameObject* videoAdUnavailUI = nullptr;
    GameObject* privacyPolicyObj = nullptr;

    // ---- This game's additions
    std::string privacyPolicyURL;  // the publisher's privacy-policy page
    float noticeSeconds = 5.0f;    // the video-not-available notice hides itself after this
    myAchievements achievements;   // the platform's identifiers
    bool developerKeys = false;    // announces the development keys in the log (a developer's game)

    // ---- Operations (buttons)
    void Play();
    void PlaySimple();
    void ShowSettings(bool flag);
    void ToggleMusic();
    void ToggleSound();
    void ToggleControls(int i);
    void ShowExitPromptScreen(bool flag);
    void ConfirmExit();
    void EarnFreeCoins();
    // The coin aid of a developer: no button of the game calls it.
    void GiveMoney();
    void ShowVideoAdWarning(bool flag);
    void OnADS();
    void CallDeactiveWarning();
    void AdURL();
    void MoreGames();
    void ShowPPScreen(bool flag);
    void OpenPPCompany();


protected:
    void onStart() override;
    void fixedUpdate() override;
    void onAppPause(bool paused) override;

private:
    void drawStoredSwitch(const std::string& key, bool& on, GameObject* button);
    void highlightControls(int choice);
    void openAddress(const std::string& address, const char* what);
    int storedInt(const std::string& key) const;
    void store(const std::string& key, int value);

    bool musicBeforeQuestion_ = false;  // the music played when the quit question opened
    uint32_t noticeShown_ = 0;          // each showing of the notice, so only its own timer hides it
};

} // namespace skid
