#pragma once
// A small main menu: the manager with its switches, control images, panels, notice, music and
// sound objects and a garage screen with its opening animation, built of bare widgets on an
// engine with an in-memory saved record, scripted input, achievements, ad networks (under the
// real advertising layer) and browser, and headless sound. The keys and addresses are the rig's own.
#include <memory>
#include <optional>
#include <string>

#include "ads/AdSettings.h"
#include "ads/Video_Ads_Manager.h"
#include "content/AdObjects.h"
#include "frontend/Info_Prompter.h"
#include "frontend/Main_Menu_Manger.h"
#include "frontend/MenuToggleSwitch.h"
#include "frontend/SavedRecord.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/ScriptedAchievements.h"
#include "platform/services/ScriptedUrlOpener.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScreenAnimation.h"
#include "platform/ui/UiText.h"
#include "tests/support/ScriptedAds.h"

#include "tests/frontend/MenuEngine.h"

namespace skid::test {

inline const Vec2 kOnKnob{-52.0f, 0.3f};
inline const Vec4 kOnKnobColour{0.2f, 0.75f, 0.35f, 1.0f};

class MainMenuRig : public MenuEngine {
public:
    // `holder`: whether the scene has a flag holder at all.
    explicit MainMenuRig(bool holder = true) {
        audio = &engine.addSystem<AudioSystem>(engine.log(), AudioOptions{.headless = true});
        ads = ScriptedAds::install(engine);
        browser = &engine.addSystemAs<UrlOpener>(std::make_unique<ScriptedUrlOpener>());
        for (const myAchievements::Entry& e : myAchievements::list()) ids.*e.field = std::string(e.constant);
        if (holder) flags = &engine.createObject("Info_Prompter").addComponent<Info_Prompter>();
    }

    // Builds the menu; its start runs in the first frame.
    void build() {
        GameObject& manager = engine.createObject("GarageManager");
        m = &manager.addComponent<Main_Menu_Manger>();
        m->PP_Music = "MN_Music";
        m->PP_Sound = std::string(SavedRecord::SoundOff);
        m->PP_Controls = std::string(SavedRecord::Controls);
        m->moreGamesURL = "https://games.example/more";
        m->adGameURL = "https://games.example/rally";
        m->privacyPolicyURL = "https://games.example/privacy";
        m->achievements = ids;
        m->settingsDialogue = &engine.createObject("Settings");
        m->exitPromptScreen = &engine.createObject("QuitQuestion");
        m->privacyPolicyObj = &engine.createObject("Privacy");
        m->videoAdUnavailUI = &engine.createObject("VideoNotice");
        m->garageOBJ = &engine.createObject("Garage");
        m->garageOBJ->addComponent<UiRect>();
        m->garageAnime = &m->garageOBJ->addComponent<UiScreenAnimation>();
        m->garageAnime->clips = {{"Menu_Garage_Opening", 0.3f}, {"Menu_Garage_Closing", 0.3f, {0, 0}, {0, 0}, 1, 1, true, true}};
        m->garageOBJ->setActive(false);
        m->musicBTN = &toggle("MusicSwitch");
        m->soundBTN = &toggle("SoundSwitch");
        m->musicAnime = &m->musicBTN->addComponent<MenuToggleSwitch>();
        m->soundAnime = &m->soundBTN->addComponent<MenuToggleSwitch>();
        m->tchImage = &engine.createObject("Touch").addComponent<UiImage>();
        m->tiltImage = &engine.createObject("Tilt").addComponent<UiImage>();
        m->musicObjs = &engine.createObject("MenuMusic");
        m->mmSound = &engine.createObject("Music", &m->musicObjs->transform()).addComponent<AudioSource>(silence(30.0f));
        m->mmSound->setLoop(true);
        m->soundObjs = &engine.createObject("MenuSounds");
        // The scene's ad managers, paying rewards and showing the notice on this page.
        AdObjects::build(engine, adSettings, nullptr).theMM = m;
        ads.main->completeInitialization();
    }
    void seconds(float s) { engine.run(static_cast<int>(s * 60.0f + 0.5f)); }

    // What the networks were asked to show, whichever of them showed it.
    int interstitialShows() const {
        int shows = ads.mediation->interstitialShows;
        for (const auto& i : ads.main->interstitials) shows += i->shows;
        return shows;
    }
    int rewardedShows() const {
        return static_cast<int>(ads.video->shows.size()) + ads.mediation->rewardedShows + ads.main->rewarded.shows;
    }
    bool shown(const GameObject* o) const { return o && o->activeSelf(); }
    int kaChings() const { return reporter->count(ids.id(Achievement::KaChing)); }
    GameObject& part(GameObject* button, const char* name) const { return button->transform().find(name)->gameObject(); }
    Vec2 knob(GameObject* button) const { return part(button, "Image").getComponent<UiRect>()->anchoredPosition; }
    Vec4 knobColour(GameObject* button) const { return part(button, "Image").getComponent<UiImage>()->color; }
    Vec4 textColour(GameObject* button, const char* name) const { return part(button, name).getComponent<UiText>()->color; }

    AudioSystem* audio = nullptr;
    ScriptedAds ads;
    AdSettings adSettings{"race-unit", "level-unit", "rewarded-unit", "double-unit", {}, "video-game", "mediation-key"};
    ScriptedUrlOpener* browser = nullptr;
    Info_Prompter* flags = nullptr;
    Main_Menu_Manger* m = nullptr;
    myAchievements ids;

private:
    static ClipPtr silence(float seconds) {
        return AudioClip::fromSamples("silence", 1, 8000, std::vector<float>(static_cast<size_t>(seconds * 8000.0f), 0.0f)).value();
    }
    // A switch drawn on, as the scene draws it.
    GameObject& toggle(const char* name) {
        GameObject& sw = engine.createObject(name);
        sw.addComponent<UiRect>();
        UiText& off = engine.createObject("Text", &sw.transform()).addComponent<UiText>();
        off.color = {0, 0, 0, 1};
        engine.createObject("Text (1)", &sw.transform()).addComponent<UiText>().color = Vec4(1.0f);
        GameObject& k = engine.createObject("Image", &sw.transform());
        k.addComponent<UiRect>().anchoredPosition = kOnKnob;
        k.addComponent<UiImage>().color = kOnKnobColour;
        return sw;
    }
};

} // namespace skid::test
