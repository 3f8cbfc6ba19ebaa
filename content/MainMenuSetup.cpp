/*
 * Builds the menu's front in one pass and joins it to the garage built before it. Layout classes
 * create the widgets; the wiring functions then store pointers to them in the components and
 * append callbacks to the buttons, with a Front carrying the pieces between steps. Stage, screens,
 * sounds and tour camera must exist before the functions that store their addresses, and the click
 * sounds come last, by a walk over the finished screens. Without a UI the splash script, the
 * manager and MenuScreens are still made, with null widgets.
 */
#include "content/MainMenuSetup.h"

#include <functional>

#include "content/GameContext.h"
#include "content/MainMenuData.h"
#include "content/MainPageLayout.h"
#include "content/SettingsLayout.h"
#include "content/SplashScreenLayout.h"
#include "content/SplashStage.h"
#include "frontend/Info_Prompter.h"
#include "frontend/Main_Menu_Manger.h"
#include "frontend/MenuScreens.h"
#include "frontend/MenuToggleSwitch.h"
#include "frontend/PF_Value.h"
#include "frontend/SavedRecord.h"
#include "frontend/SettingsPage.h"
#include "frontend/Splash_Script.h"
#include "frontend/Transition_Manager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiFocusScope.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiScreenAnimation.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace skid {

namespace {

// Which screen answers Esc when several are shown: the main page under the garage's screens
// (0 and up), its dialogs over them.
constexpr int kMainPageScope = -10;
constexpr int kDialogScope = 30;
// Over the other dialogs, so that Esc answers the quit question first when it is shown with one of
// them.
constexpr int kQuitScope = 40;
constexpr float kMusicVolume = 0.55f;

// What one build has made so far, as pointers to objects the engine holds. It lives on build's
// stack, so a callback must capture the component it calls and not this struct.
struct Front {
    SplashStageObjects stage;
    SplashScreenWidgets splash;
    MainPageWidgets page;
    SettingsWidgets settings;
    AudioSource* music = nullptr;
    AudioSource* engine = nullptr;
    AudioSource* click = nullptr;
    GameObject* musicObjs = nullptr;
    GameObject* soundObjs = nullptr;
    GameObject* tourCamera = nullptr;
    bool screens = false;  // the widgets exist (not headless without a UI)
};

// Handlers are appended, so a button keeps its action when addClicks later gives it a sound. A
// null button is passed over.
void bind(UiButton* b, std::function<void()> fn) {
    if (b) b->onClick.push_back(std::move(fn));
}

void scope(GameObject* screen, int priority, std::function<void()> back) {
    if (!screen) return;
    UiFocusScope& s = screen->addComponent<UiFocusScope>();
    s.priority = priority;
    s.onBack = std::move(back);
}

// The controller of a switch the layout has just drawn on.
MenuToggleSwitch& switchOn(GameObject& sw) {
    MenuToggleSwitch& t = sw.addComponent<MenuToggleSwitch>();
    t.rememberOnDrawing();
    return t;
}

// Without a sound bank the source is made with a null clip, so the rest of the wiring can use it
// unchecked. It is not spatial: its loudness does not depend on where the menu's several cameras
// stand.
AudioSource& source(Engine& e, const char* name, Transform& parent, const GameContext& c, const char* clip, bool loop) {
    AudioSource& a = e.createObject(name, &parent).addComponent<AudioSource>(c.sounds ? c.sounds->clip(clip) : nullptr);
    a.setLoop(loop);
    a.setSpatial(false);
    return a;
}

// The menu's music and sounds, each group under one object the settings switch on and off.
void sounds(Engine& e, const GameContext& c, Front& f) {
    f.musicObjs = &e.createObject("MenuMusic");
    f.music = &source(e, "Music", f.musicObjs->transform(), c, "menu_music", true);
    f.music->setVolume(kMusicVolume);
    f.soundObjs = &e.createObject("MenuSounds");
    f.engine = &source(e, "SplashEngine", f.soundObjs->transform(), c, "engine_high", true);
    f.click = &source(e, "Click", f.soundObjs->transform(), c, "ui_click", false);
}

// Every button under `o` clicks.
void addClicks(Transform& o, AudioSource& click) {
    // `click` refers to the component itself, not to Front's pointer, so the handler stays good
    // after build returns, as long as the source exists. The walk sees the buttons present now;
    // one added later stays silent.
    if (UiButton* b = o.gameObject().getComponent<UiButton>()) b->onClick.push_back([&click] { click.play(); });
    for (Transform* child : o.children()) addClicks(*child, click);
}

// Makes the main page's camera and one marker object per tour point, in the data's order.
// Transition_Manager keeps the markers' transforms, so they must stay as long as it runs.
void tour(Engine& e, const MainMenuData& data, Front& f) {
    GameObject& cam = e.createObject("MainPageCamera");
    Camera& camera = cam.addComponent<Camera>();
    camera.fieldOfView = 48.0f;
    camera.minHorizontalFieldOfView = 58.0f;  // upright the bike still fits across
    camera.drawSky = false;
    camera.clearColor = {0.06f, 0.07f, 0.09f, 1.0f};
    Transition_Manager& t = cam.addComponent<Transition_Manager>();
    t.theCam = &camera;
    GameObject& points = e.createObject("CameraTour");
    for (const MainMenuData::TourPoint& p : data.cameraTour) {
        GameObject& o = e.createObject("TourPoint", &points.transform());
        o.transform().setPositionAndRotation(p.position, lookRotation(p.lookAt - p.position));
        t.allPoints.push_back(&o.transform());
    }
    // The camera starts on the first point instead of at the origin. front() needs at least one
    // point, which the reader of the menu data ensures.
    cam.transform().setPositionAndRotation(t.allPoints.front()->position(), t.allPoints.front()->rotation());
    f.tourCamera = &cam;
}

void buildScreens(Engine& e, const MainMenuLinks& links, Front& f) {
    const UiSystem* ui = e.system<UiSystem>();
    // Without a UI system or a canvas, `screens` stays false and the widget pointers stay null;
    // the wiring below tests for that.
    if (!ui || !links.canvas) return;
    f.splash = SplashScreenLayout::build(e);
    f.page = MainPageLayout::build(e, ui->sprites(), *links.canvas);
    // The settings panel is built on the page's dialog canvas, so the page has to come first.
    f.settings = SettingsLayout::build(e, ui->sprites(), *f.page.dialogs);
    f.screens = true;
}

void wireSplash(Engine& e, Front& f) {
    // Headless, an empty object carries the script in the canvas's place. It still gets the stage
    // and the sounds.
    GameObject& host = f.screens ? *f.splash.canvas : e.createObject("SplashCanvas");
    Splash_Script& sp = host.addComponent<Splash_Script>();
    sp.theO = f.stage.wheel;
    sp.theDust = f.stage.dust;
    sp.theSplashAnime = f.splash.intro;
    sp.normalCanvas = f.page.root;
    sp.thisCanvas = &host;
    sp.bgSound = f.music;
    sp.bikeRaceSound = f.engine;
    sp.tapToStart = f.splash.tapToStart;
    sp.stage = f.stage.root;
    Splash_Script* s = &sp;
    bind(f.splash.tap, [s] { s->TapToStart(); });
    if (f.splash.intro) f.splash.intro->Play("Intro");
}

void wireManager(const GameContext& c, const MainMenuData& data, const MainMenuLinks& links, Front& f, Main_Menu_Manger& m) {
    m.moreGamesURL = data.moreGamesURL;
    m.adGameURL = data.adGameURL;
    m.privacyPolicyURL = data.privacyPolicyURL;
    m.garageAnime = links.garageAnime;
    m.garageOBJ = links.garage;
    m.PP_Music = std::string(SavedRecord::MusicOff);
    m.PP_Sound = std::string(SavedRecord::SoundOff);
    m.PP_Controls = std::string(SavedRecord::Controls);
    m.musicObjs = f.musicObjs;
    m.soundObjs = f.soundObjs;
    m.mmSound = f.music;
    m.achievements = c.achievements;
    m.developerKeys = c.developerKeys;
    // What lies above needs no widgets, so a headless manager still has its addresses, saved-value
    // names and sound groups. Below, the layouts' switches are dereferenced unchecked.
    if (!f.screens) return;
    const SettingsWidgets& st = f.settings;
    m.settingsDialogue = st.root;
    m.exitPromptScreen = f.page.quitQuestion;
    m.musicBTN = st.music;
    m.soundBTN = st.sound;
    m.musicAnime = &switchOn(*st.music);
    m.soundAnime = &switchOn(*st.sound);
    m.tchImage = st.touchImage;
    m.tiltImage = st.tiltImage;
    m.videoAdUnavailUI = f.page.videoNotice;
    m.privacyPolicyObj = f.page.privacyPanel;
}

void wirePage(Main_Menu_Manger& menu, Front& f) {
    MainPageWidgets& w = f.page;
    PF_Value& coins = w.coins->gameObject().addComponent<PF_Value>();
    coins.playerPrefName = std::string(SavedRecord::Money);
    coins.thisTxt = w.coins;

    // The callbacks hold the manager's plain address, so the manager must live as long as the
    // buttons.
    Main_Menu_Manger* m = &menu;
    bind(w.play, [m] { m->Play(); });
    bind(w.settings, [m] { m->ShowSettings(true); });
    bind(w.freeCoins, [m] { m->EarnFreeCoins(); });
    bind(w.moreGames, [m] { m->MoreGames(); });
    bind(w.advertisedGame, [m] { m->AdURL(); });
    bind(w.privacy, [m] { m->ShowPPScreen(true); });
    bind(w.quit, [m] { m->ShowExitPromptScreen(true); });
    bind(w.quitYes, [m] { m->ConfirmExit(); });
    bind(w.quitNo, [m] { m->ShowExitPromptScreen(false); });
    bind(w.privacyOpen, [m] { m->OpenPPCompany(); });
    bind(w.privacyClose, [m] { m->ShowPPScreen(false); });
    // Esc on the page asks the quit question, and Esc on the question takes it away again: the
    // same calls as the QUIT and KEEP RIDING buttons.
    scope(w.buttons, kMainPageScope, [m] { m->ShowExitPromptScreen(true); });
    scope(w.quitQuestion, kQuitScope, [m] { m->ShowExitPromptScreen(false); });
    scope(w.privacyPanel, kDialogScope, [m] { m->ShowPPScreen(false); });
}

void wireSettings(Main_Menu_Manger& menu, Front& f) {
    SettingsWidgets& w = f.settings;
    Main_Menu_Manger* m = &menu;
    bind(w.music->getComponent<UiButton>(), [m] { m->ToggleMusic(); });
    bind(w.sound->getComponent<UiButton>(), [m] { m->ToggleSound(); });
    // The argument picks the steering: 0 for touch, 1 for tilt.
    bind(w.touch, [m] { m->ToggleControls(0); });
    bind(w.tilt, [m] { m->ToggleControls(1); });
    bind(w.done, [m] { m->ShowSettings(false); });
    scope(w.root, kDialogScope, [m] { m->ShowSettings(false); });

    SettingsPage& page = w.root->addComponent<SettingsPage>();
    page.volumeText = w.volume.value;
    page.renderScaleText = w.renderScale.value;
    page.tiltText = w.tiltSensitivity.value;
    page.fullscreenSwitch = &switchOn(*w.fullscreen);
    page.touchButtonsSwitch = &switchOn(*w.touchButtons);
    SettingsPage* p = &page;
    // Buttons count from 0 and graphics levels from 1: the first button sets 1, the third sets 3.
    // `q` is captured by value, since a reference to the loop variable would be dead by the first
    // click.
    for (int q = 0; q < 3; ++q) {
        page.graphicsButtons[q] = w.graphics[static_cast<size_t>(q)]->gameObject().getComponent<UiImage>();
        bind(w.graphics[static_cast<size_t>(q)], [p, q] { p->SetGraphics(q + 1); });
    }
    bind(w.volume.down, [p] { p->VolumeDown(); });
    bind(w.volume.up, [p] { p->VolumeUp(); });
    bind(w.renderScale.down, [p] { p->RenderScaleDown(); });
    bind(w.renderScale.up, [p] { p->RenderScaleUp(); });
    bind(w.tiltSensitivity.down, [p] { p->TiltDown(); });
    bind(w.tiltSensitivity.up, [p] { p->TiltUp(); });
    bind(w.fullscreen->getComponent<UiButton>(), [p] { p->ToggleFullscreen(); });
    bind(w.touchButtons->getComponent<UiButton>(), [p] { p->ToggleTouchButtons(); });
}

// Runs after the screens and the tour camera are made, as it copies their pointers. Headless, the
// splash and the main page are null here while the tour camera is still handed over.
void wireScreens(Engine& e, const MainMenuLinks& links, Front& f) {
    MenuScreens& s = e.createObject("MenuScreens").addComponent<MenuScreens>();
    s.splash = f.screens ? f.splash.canvas : nullptr;
    s.mainPage = f.page.buttons;
    s.garage = links.garage;
    s.garageAnime = links.garageAnime;
    s.levels = links.levels;
    s.splashCamera = f.stage.camera ? &f.stage.camera->gameObject() : nullptr;
    s.mainPageCamera = f.tourCamera;
    s.garageCamera = links.garageCamera;
}

} // namespace

void MainMenuSetup::build(Engine& e, const GameContext& context, const MainMenuData& data, const MainMenuLinks& links) {
    // Main_Menu_Manger needs an object to sit on; without one nothing of the front is built, not
    // even the splash.
    if (!links.manager) return;
    Front f;
    f.stage = SplashStage::build(e);
    buildScreens(e, links, f);
    sounds(e, context, f);
    tour(e, data, f);
    Main_Menu_Manger& menu = links.manager->addComponent<Main_Menu_Manger>();
    wireManager(context, data, links, f, menu);
    wireSplash(e, f);
    if (f.screens) {
        wirePage(menu, f);
        wireSettings(menu, f);
    }
    wireScreens(e, links, f);
    // The garage's and level selection's buttons click too: they are on the same canvas.
    if (links.canvas) addClicks(*links.canvas, *f.click);
    // The splash has a canvas of its own, which the walk above does not reach. The main page and
    // the settings were built under links.canvas and have their sound already; walking them again
    // would play it twice for one press.
    if (f.screens) addClicks(f.splash.canvas->transform(), *f.click);
}

} // namespace skid
