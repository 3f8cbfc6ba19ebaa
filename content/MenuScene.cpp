/*
 * Builds the menu scene in four steps that share one MenuState: read the data files, set up the 3D
 * garage, build the screens, then make the managers and wire them. The data is stored together or
 * not at all, so a filled catalogue tells the later steps that the rest is there too; after a
 * refusal they find it empty and skip their work, but for two holder objects. Without a UI the
 * managers still get their data. The main page and the ads come last because they need the
 * finished garage manager.
 */
#include "content/MenuScene.h"

#include <memory>
#include <optional>

#include "ads/Video_Ads_Manager.h"
#include "content/AdObjects.h"
#include "content/GameContext.h"
#include "content/GarageCatalogue.h"
#include "content/GarageScreenLayout.h"
#include "content/GarageSet.h"
#include "content/LevelScreenLayout.h"
#include "content/MainMenuData.h"
#include "content/MainMenuSetup.h"
#include "content/RideSetup.h"
#include "content/RiderKit.h"
#include "frontend/Garage_Manager.h"
#include "frontend/Info_Prompter.h"
#include "frontend/Main_Menu_Manger.h"
#include "frontend/PF_Value.h"
#include "frontend/Rider_Idles_Garage.h"
#include "frontend/SavedRecord.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonFile.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiFocusScope.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiKeyboardFocus.h"
#include "platform/ui/UiScreenAnimation.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "progress/Level_Manager.h"
#include "progress/Player_DB.h"

namespace skid {

namespace {

// Which screen answers Esc when several are shown: a question over its screen, the loading
// screen over everything.
constexpr int kGarageScope = 0;
constexpr int kLevelsScope = 10;
// Over both screens but under the purchase and trial questions, so Esc closes one of those before
// the upgrade question.
constexpr int kUpgradeScope = 20;
constexpr int kDialogScope = 30;
constexpr int kLoadingScope = 100;

struct MenuData {
    std::optional<GarageCatalogue> catalogue;
    std::optional<RiderKit> rider;
    std::vector<std::string> levelNames;
    std::vector<std::string> tips;
    std::optional<MainMenuData> menu;
};

// Passed from step to step. `garage` and `levels` stay empty without a UI, which is what the
// wiring tests before it touches a widget.
struct MenuState {
    MenuData data;
    GarageSetObjects set;
    std::optional<GarageScreenWidgets> garage;
    std::optional<LevelScreenWidgets> levels;
    GameObject* manager = nullptr;
};

constexpr size_t kMaxLevels = 100;
constexpr size_t kMaxTips = 200;
constexpr size_t kMaxTipLength = 160;  // characters: a tip is one line of the loading screen

// The names of the levels in order: the menu needs no more of the level table than that
// (the race reads and checks the whole of it).
std::vector<std::string> readLevelNames(const JsonReader& doc) {
    std::vector<std::string> names;
    const JsonReader levels = doc.child("levels");
    for (size_t i = 0; i < levels.size(kMaxLevels); ++i) names.push_back(levels.element(i).text("name"));
    return names;
}

std::vector<std::string> readTips(const JsonReader& doc) {
    std::vector<std::string> out;
    const JsonReader list = doc.child("loadingTips");
    for (size_t i = 0; i < list.size(kMaxTips); ++i) {
        const JsonReader tip = list.element(i);
        // A tip is a bare string in the list, not an object with fields, so its JSON value is read
        // directly. The type is tested first because get on a number would throw the JSON
        // library's own error, without the tip's place.
        if (!tip.json().is_string()) tip.failHere("expected a tip's text");
        out.push_back(tip.json().get<std::string>());
        if (out.back().empty() || out.back().size() > kMaxTipLength)
            tip.failHere("expected a tip of 1 ... " + std::to_string(kMaxTipLength) + " characters");
    }
    return out;
}

// Refused data refuses the menu: the app stops with the file, field and reason.
bool loadData(SceneBuild& build, const GameContext& context, MenuState& s) {
    const std::string data = context.assetsDir + "/data";
    LoadResult<GarageCatalogue> catalogue = GarageCatalogue::loadFile(data + "/garage.json", RideSetup::bikesFolder(context.assetsDir));
    if (!catalogue.ok()) {
        build.refuse(catalogue.error());
        return false;
    }
    std::optional<RiderKit> rider = RideSetup::loadRider(build, context);
    if (!rider) return false;
    LoadResult<std::vector<std::string>> names = loadDocument<std::vector<std::string>>(RideSetup::levelsFile(context.assetsDir), readLevelNames);
    if (!names.ok()) {
        build.refuse(names.error());
        return false;
    }
    LoadResult<std::vector<std::string>> tips = loadDocument<std::vector<std::string>>(data + "/tips.json", readTips);
    if (!tips.ok()) {
        build.refuse(tips.error());
        return false;
    }
    LoadResult<MainMenuData> menu = MainMenuData::loadFile(data + "/menu.json");
    if (!menu.ok()) {
        build.refuse(menu.error());
        return false;
    }
    // Stored after the last check, so a refusal of one file leaves `s` as it was. The later steps
    // rely on this: they test the catalogue and then use the menu data unchecked.
    s.data.catalogue = std::move(catalogue.value());
    s.data.rider = std::move(rider);
    s.data.menu = std::move(menu.value());
    s.data.levelNames = std::move(names.value());
    s.data.tips = std::move(tips.value());
    return true;
}

void bind(UiButton* b, std::function<void()> fn) {
    if (b) b->onClick.push_back(std::move(fn));
}

UiFocusScope& scope(GameObject& screen, int priority, std::function<void()> back) {
    UiFocusScope& s = screen.addComponent<UiFocusScope>();
    s.priority = priority;
    s.onBack = std::move(back);
    return s;
}

// ---- Screens

void buildScreens(Engine& e, MenuState& s) {
    const UiSystem* ui = e.system<UiSystem>();
    // Two cases end here: no UI, or data that was refused. Both leave the widget optionals empty.
    if (!ui || !s.data.catalogue) return;
    GameObject& canvas = e.createObject("MenuCanvas");
    canvas.addComponent<Canvas>();
    s.garage = GarageScreenLayout::build(e, ui->sprites(), canvas.transform());
    s.levels = LevelScreenLayout::build(e, ui->sprites(), canvas.transform(), s.data.levelNames);

    // The garage opens in 0.35 s, moving 60 units into place while it grows from 0.96 to full
    // size, and closes the other way. The animation must be on the root before wireGarage looks it
    // up.
    UiScreenAnimation& garageAnime = s.garage->root->addComponent<UiScreenAnimation>();
    garageAnime.clips = {{"Menu_Garage_Opening", 0.35f, {0, -60}, {0, 0}, 0.96f, 1.0f, true, false},
                         {"Menu_Garage_Closing", 0.3f, {0, 0}, {0, -60}, 1.0f, 0.96f, true, true}};
    UiScreenAnimation& levelAnime = s.levels->root->addComponent<UiScreenAnimation>();
    // Level selection travels 720 units, the height of the 1280 x 720 canvas the menu is laid out
    // on, and keeps its size.
    levelAnime.clips = {{"Levels_Entry", 0.4f, {0, -720}, {0, 0}, 1.0f, 1.0f, true, false},
                        {"Levels_Exit", 0.3f, {0, 0}, {0, -720}, 1.0f, 1.0f, true, false}};
}

// ---- The garage

void wireGarage(const GameContext& context, MenuState& s, Garage_Manager& g) {
    const GarageCatalogue& c = *s.data.catalogue;
    const GarageSetObjects& set = s.set;
    g.allBikes = set.bikes;
    g.allRiders = set.skins;
    // Rider 0 gets no price or unlock key, so these two lists are one shorter than riderNames and
    // shifted by one: with three riders there are two costs, and riderCosts[0] belongs to
    // riderNames[1].
    for (size_t k = 1; k < c.riders.size(); ++k) {
        g.riderCosts.push_back(c.riders[k].price);
        g.riderUnlockPPs.push_back(c.riders[k].key);
    }
    for (const GarageRider& r : c.riders) g.riderNames.push_back(r.name);
    g.riderRen = set.suit;
    g.theCam = set.camera;
    g.characterSelectionCamPos = set.riderView;
    g.developerKeys = context.developerKeys;
    g.achievements = context.achievements;
    if (set.rider) {
        Rider_Idles_Garage& rig = set.rider->addComponent<Rider_Idles_Garage>();
        rig.thisAnima = set.animator;
        rig.seed = context.seed;
        g.rig = &rig;
    }
    // The data and 3D objects above are set headless too; from here on the widgets are used
    // unchecked.
    if (!s.garage) return;
    GarageScreenWidgets& w = *s.garage;
    g.garageOBJ = w.root;
    g.garageUI = w.garageUI;
    g.updateUI = w.upgrade.root;
    g.upadteUIText = w.upgrade.text;
    g.lockIMG = w.lockSign;
    g.buyBTN = &w.buy->gameObject();
    g.trialBTN = &w.trial->gameObject();
    g.purchaseWindow = w.purchase.root;
    g.purchaseText = w.purchase.text;
    g.trialPrompt = w.trialPrompt.root;
    g.trialText = w.trialPrompt.text;
    g.notEnoughCoins = w.notEnoughCoins;
    g.videoUnavailable = w.videoUnavailable;
    g.upgradeStatsHud = w.statsHud;
    g.bikeStatsText = w.statsLine;
    // In rider selection the heading and the price line show the rider's name and price.
    g.riderNameText = w.heading;
    g.riderPriceText = w.price;
    Garage_Manager::bikeStats& t = g.bikeTexts;
    // The same two texts as the rider's name and price above, so a change to either widget shows
    // in both bike and rider selection.
    t.bikeNameHeading = w.heading;
    t.bikeCostText = w.price;
    t.bikeEngineBar = w.engine.bar;
    t.bikeEngineText = w.engine.cost;
    t.BikeEngineButton = &w.engine.upgrade->gameObject();
    t.BikeEngineMaxButton = w.engine.max;
    t.bikeBrakesBar = w.brakes.bar;
    t.bikeBrakesText = w.brakes.cost;
    t.BikeBrakeButton = &w.brakes.upgrade->gameObject();
    t.BikeBrakeMaxButton = w.brakes.max;
    t.bikeTyresBar = w.tyres.bar;
    t.bikeTyresText = w.tyres.cost;
    t.BikeTyreButton = &w.tyres.upgrade->gameObject();
    t.BikeTyreMaxButton = w.tyres.max;
    // Were the animation not on the root yet, this would store null, and the link that the main
    // menu later copies from it would be null too.
    g.garageAnime = w.root->getComponent<UiScreenAnimation>();
    if (s.levels) {
        g.levelSelectionInterface = s.levels->root;
        g.levelAnime = s.levels->root->getComponent<UiScreenAnimation>();
    }

    PF_Value& coins = w.coins->gameObject().addComponent<PF_Value>();
    coins.playerPrefName = std::string(SavedRecord::Money);
    coins.thisTxt = w.coins;

    // The callbacks run long after this function has returned, so they hold the manager's address,
    // which must stay valid as long as the buttons do.
    Garage_Manager* m = &g;
    bind(w.back, [m] { m->GoBack(); });
    bind(w.previous, [m] { m->DisplayPrevBike(); });
    bind(w.next, [m] { m->DisplayNextBike(); });
    bind(w.moveOn, [m] { m->GoNextToCharacterSelection(); });
    bind(w.buy, [m] { m->BuyBike(); });
    bind(w.trial, [m] { m->TryBike(); });
    bind(w.engine.upgrade, [m] { m->UpgradeEngine(); });
    bind(w.brakes.upgrade, [m] { m->UpgradeBrakes(); });
    bind(w.tyres.upgrade, [m] { m->UpgradeTyres(); });
    bind(w.upgrade.yes, [m] { m->ConfirmUpgradation(); });
    bind(w.upgrade.no, [m] { m->ResetCamera(); });
    bind(w.purchase.yes, [m] { m->ConfirmBuying(); });
    bind(w.purchase.no, [m] { m->CancelBuying(); });
    bind(w.trialPrompt.yes, [m] { m->ConfirmTrial(); });
    bind(w.trialPrompt.no, [m] { m->CancelTrial(); });

    // Back from the overview closes the garage: the main page lies behind it.
    scope(*w.root, kGarageScope, [m] { m->GoBack(); });
    // On these three questions Esc does what the question's No button does, so declining has one
    // path: ResetCamera, CancelBuying or CancelTrial.
    scope(*w.upgrade.root, kUpgradeScope, [m] { m->ResetCamera(); });
    scope(*w.purchase.root, kDialogScope, [m] { m->CancelBuying(); });
    scope(*w.trialPrompt.root, kDialogScope, [m] { m->CancelTrial(); });
}

// ---- Level selection

void wireLevels(const GameContext& context, MenuState& s, Level_Manager& lm, Garage_Manager& g) {
    lm.allTips = s.data.tips;
    lm.seed = context.seed;
    // One entry for each level name, made before the test for widgets so that the keys exist
    // headless too. An entry's index is the level number that keysFor and ApplyLevel take.
    for (size_t i = 0; i < s.data.levelNames.size(); ++i) lm.levelDetails.push_back(Level_Manager::keysFor(static_cast<int>(i)));
    if (!s.levels) return;
    LevelScreenWidgets& w = *s.levels;
    lm.loadingScreen = w.loading;
    lm.loadingTipTxt = w.tip;
    lm.loadingBar = w.bar;
    lm.blockingIMG = w.blocking;
    Level_Manager* levels = &lm;
    // Runs to the end of the shorter list: a button without a level stays unwired, and a level
    // without a button keeps its keys but has no widgets.
    for (size_t i = 0; i < w.levels.size() && i < lm.levelDetails.size(); ++i) {
        Level_Manager::levelEntry& entry = lm.levelDetails[i];
        const LevelScreenWidgets::LevelButton& b = w.levels[i];
        entry.lockImage = b.lock;
        entry.levelNum = b.number;
        entry.bestTimeText = b.time;
        entry.Stars = b.stars;
        // Copied for the callback, as `i` is gone by the time a button is pressed.
        const int level = static_cast<int>(i);
        bind(b.button, [levels, level] { levels->ApplyLevel(level); });
    }
    // Level 0 is always open: its padlock is never shown.
    if (!w.levels.empty()) w.levels.front().lock->gameObject().setActive(false);
    Garage_Manager* m = &g;
    bind(w.back, [m] { m->LevelsBack(); });
    scope(*w.root, kLevelsScope, [m] { m->LevelsBack(); });
    // There is no way back from loading: the scope has the highest priority here and carries no
    // action.
    scope(*w.loading, kLoadingScope, nullptr);
}

// The order follows what each part reads: the garage wiring fills `g`, the links are copied from
// `g`, MainMenuSetup adds the main menu's manager, and the ads take both managers.
void buildManagers(Engine& e, const GameContext& context, MenuState& s) {
    // The holders survive scene loads; the copies each later load brings remove themselves.
    e.createObject("Player_DB").addComponent<Player_DB>();
    e.createObject("Info_Prompter").addComponent<Info_Prompter>();
    if (!s.data.catalogue) return;
    GameObject& manager = e.createObject("GarageManager");
    s.manager = &manager;
    Garage_Manager& g = manager.addComponent<Garage_Manager>();
    Level_Manager& lm = manager.addComponent<Level_Manager>();
    wireGarage(context, s, g);
    wireLevels(context, s, lm, g);
    e.createObject("MenuInput").addComponent<UiKeyboardFocus>();
    // The main page comes first and opens the garage in its turn.
    if (g.garageOBJ) g.garageOBJ->setActive(false);
    MainMenuLinks links;
    links.manager = &manager;
    // The garage was built on MenuCanvas, so its root's parent is the canvas that the main page is
    // to share.
    links.canvas = s.garage ? s.garage->root->transform().parent() : nullptr;
    links.garage = g.garageOBJ;
    links.garageAnime = g.garageAnime;
    links.levels = g.levelSelectionInterface;
    links.garageCamera = g.theCam ? &g.theCam->gameObject() : nullptr;
    MainMenuSetup::build(e, context, *s.data.menu, links);
    const UiSystem* ui = e.system<UiSystem>();
    // The prompt needs the UI's sprites; without a UI the ads get a null pointer. The widget
    // struct ends with this function, and a pointer to it is no longer valid after that.
    const std::optional<ConsentPromptWidgets> prompt =
        ui ? std::optional(ConsentPromptLayout::build(e, ui->sprites())) : std::nullopt;
    Video_Ads_Manager& ads = AdObjects::build(e, context.ads, prompt ? &*prompt : nullptr);
    ads.theGM = &g;
    // Found on the shared manager object, where MainMenuSetup::build has just put it; before that
    // call the lookup would find nothing.
    ads.theMM = manager.getComponent<Main_Menu_Manger>();
}

} // namespace

void MenuScene::build(SceneBuild& build, const GameContext& context) {
    Engine& e = build.engine();
    // The steps share ownership of the state, so it lives until the last of them is released. The
    // context is copied into the steps that use it, while the build and the engine are held by
    // reference and must outlive them.
    auto s = std::make_shared<MenuState>();
    // The result is dropped because the later steps look at the data itself: after a refusal the
    // catalogue is empty.
    build.step([&build, context, s] { (void)loadData(build, context, *s); });
    build.step([&e, s] {
        if (s->data.catalogue && s->data.rider) s->set = GarageSet::build(e, *s->data.catalogue, *s->data.rider);
    });
    build.step([&e, s] { buildScreens(e, *s); });
    build.step([&e, context, s] { buildManagers(e, context, *s); });
}

} // namespace skid
