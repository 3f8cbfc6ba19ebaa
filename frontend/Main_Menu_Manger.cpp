#include "frontend/Main_Menu_Manger.h"

#include "frontend/AdPlacements.h"
#include "frontend/Info_Prompter.h"
#include "frontend/MenuToggleSwitch.h"
#include "frontend/SavedRecord.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiScreenAnimation.h"
#include "progress/AchievementReport.h"

namespace skid {

namespace {

constexpr Vec4 kWhite{1.0f};

void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

} // namespace

// ---- Main menu start

void Main_Menu_Manger::onStart() {
    PrefsStore* prefs = engine().system<PrefsStore>();
    // 1. The first-run coins: the grant and its flag in one write.
    if (prefs) (void)SavedRecord::grantFirstRunCoins(*prefs);
    // 2. A race may have left the game slowed down or silent.
    engine().setTimeScale(1.0f);
    if (AudioSystem* audio = engine().system<AudioSystem>()) audio->listener().setVolume(1.0f);
    // 3.
    ShowVideoAdWarning(false);
    // 4 to 6. The stored settings; a value other than 0 or 1 leaves the scene's drawing.
    drawStoredSwitch(PP_Music, musicOn, musicBTN);
    drawStoredSwitch(PP_Sound, soundOn, soundBTN);
    highlightControls(storedInt(PP_Controls));
    // 7.
    show(settingsDialogue, false);
    show(exitPromptScreen, false);
    show(privacyPolicyObj, false);
    // 8. After the first-run coins of this same start.
    if (prefs && prefs->readInt(SavedRecord::Money) >= kKaChingBalance)
        AchievementReport::once(engine(), achievements, Achievement::KaChing);
    if (developerKeys)
        log("Development keys on (--developer): in the garage F1 gives 10000 coins, F2 clears the saved record, "
            "F3 to F5 reset the shown bike's engine, brakes and tyres");
    // 9.
    theIP = Info_Prompter::_instance();
    if (!theIP) return;
    if (theIP->goDirectlyToGarage) {
        log("Going directly to garage !");
        PlaySimple();
    } else {
        log("Not Going directly to garage !");
    }
}

void Main_Menu_Manger::drawStoredSwitch(const std::string& key, bool& on, GameObject* button) {
    const int stored = storedInt(key);
    if (stored == 1) {
        on = false;
        if (button) MenuToggleSwitch::drawOff(*button);
    } else if (stored == 0) {
        on = true;
    }
}

void Main_Menu_Manger::highlightControls(int choice) {
    if (choice != 0 && choice != 1) return;
    if (tchImage) tchImage->color = choice == 1 ? kSelectorGrey : kWhite;
    if (tiltImage) tiltImage->color = choice == 1 ? kWhite : kSelectorGrey;
}

int Main_Menu_Manger::storedInt(const std::string& key) const {
    const PrefsStore* prefs = engine().system<PrefsStore>();
    return prefs ? prefs->readInt(key) : 0;
}

void Main_Menu_Manger::store(const std::string& key, int value) {
    if (PrefsStore* prefs = engine().system<PrefsStore>()) prefs->writeInt(key, value);
}

// ---- Per fixed step and the app's pause

void Main_Menu_Manger::fixedUpdate() {
    if (musicObjs && musicObjs->activeSelf() != musicOn) musicObjs->setActive(musicOn);
    if (soundObjs && soundObjs->activeSelf() != soundOn) soundObjs->setActive(soundOn);
}

void Main_Menu_Manger::onAppPause(bool paused) {
    if (AudioSystem* audio = engine().system<AudioSystem>()) audio->listener().setPaused(paused);
}

// ---- The garage

void Main_Menu_Manger::PlaySimple() {
    show(garageOBJ, true);
    if (garageAnime) garageAnime->Play("Menu_Garage_Opening");
}

void Main_Menu_Manger::Play() {
    PlaySimple();
    if (theIP) theIP->LoadOnlyMainPage = true;
    if (AdPlacements* ads = engine().system<AdPlacements>()) ads->showInterstitial(AdSlot::LevelInterstitial);
}

// ---- Settings

void Main_Menu_Manger::ShowSettings(bool flag) { show(settingsDialogue, flag); }

void Main_Menu_Manger::ToggleMusic() {
    const bool wasOn = musicOn;
    musicOn = !musicOn;
    if (wasOn) {
        if (musicAnime) musicAnime->Play(MenuToggleSwitch::kOff);
        store(PP_Music, 1);
        return;
    }
    if (musicAnime) musicAnime->Play(MenuToggleSwitch::kOn);
    store(PP_Music, 0);
    if (mmSound) {
        mmSound->play();
        mmSound->setPlayOnEnable(true);
    }
}

void Main_Menu_Manger::ToggleSound() {
    const bool wasOn = soundOn;
    soundOn = !soundOn;
    if (soundAnime) soundAnime->Play(wasOn ? MenuToggleSwitch::kOff : MenuToggleSwitch::kOn);
    store(PP_Sound, wasOn ? 1 : 0);
}

void Main_Menu_Manger::ToggleControls(int i) {
    store(PP_Controls, i);
    if (i != 0 && i != 1) {
        engine().log().error("Something wrong happening over here!");
        return;
    }
    highlightControls(i);
}

// ---- Quitting

void Main_Menu_Manger::ShowExitPromptScreen(bool flag) {
    if (mmSound) {
        if (flag && !(exitPromptScreen && exitPromptScreen->activeSelf())) musicBeforeQuestion_ = mmSound->isPlaying();
        mmSound->setEnabled(!flag);
        // Re-enabled, a source is silent until played: the music the question stopped goes on.
        if (!flag && musicBeforeQuestion_ && !mmSound->isPlaying()) mmSound->play();
        if (!flag) musicBeforeQuestion_ = false;
    }
    show(exitPromptScreen, flag);
}

void Main_Menu_Manger::ConfirmExit() { engine().requestQuit(); }

// ---- Coins

void Main_Menu_Manger::EarnFreeCoins() {
    AdPlacements* ads = engine().system<AdPlacements>();
    if (!ads) {
        // Hidden and shown again: the notice's five seconds start afresh.
        ShowVideoAdWarning(false);
        ShowVideoAdWarning(true);
        return;
    }
    // One video at a time: a second tap while one plays would ask for a second reward.
    if (ads->showing()) return;
    // The advertising layer stores the code, pays 200 coins for a video watched to the end and
    // shows this page's notice when no network has one.
    ads->showRewardedVideo(RewardCode::FreeCoins);
}

void Main_Menu_Manger::GiveMoney() {
    if (PrefsStore* prefs = engine().system<PrefsStore>()) SavedRecord::changeCoins(*prefs, kCoinAid);
}

// ---- The video-not-available notice

void Main_Menu_Manger::ShowVideoAdWarning(bool flag) {
    show(videoAdUnavailUI, flag);
    ++noticeShown_;
    if (!flag) return;
    const uint32_t showing = noticeShown_;
    invoke([this, showing] {
        if (showing == noticeShown_) CallDeactiveWarning();
    }, noticeSeconds);
}

void Main_Menu_Manger::OnADS() { ShowVideoAdWarning(true); }

void Main_Menu_Manger::CallDeactiveWarning() { show(videoAdUnavailUI, false); }

// ---- Links

void Main_Menu_Manger::openAddress(const std::string& address, const char* what) {
    UrlOpener* browser = engine().system<UrlOpener>();
    if (!browser) return;
    if (!UrlOpener::isWebAddress(address)) {
        engine().log().warning(std::string("The ") + what + " address \"" + address + "\" is not a web address; not opened");
        return;
    }
    (void)browser->open(address);
}

void Main_Menu_Manger::AdURL() { openAddress(adGameURL, "advertised game's"); }

void Main_Menu_Manger::MoreGames() { openAddress(moreGamesURL, "more games"); }

void Main_Menu_Manger::ShowPPScreen(bool flag) { show(privacyPolicyObj, flag); }

void Main_Menu_Manger::OpenPPCompany() { openAddress(privacyPolicyURL, "privacy policy"); }

} // namespace skid
