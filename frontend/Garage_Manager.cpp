/*
 * Drives the garage screen from one piece of state, currentPos: button handlers set the view, the
 * item on show and the question, and update() turns that into camera motion and visible panels.
 * Each frame picks the view's target, checks for arrival, then moves the camera; calledOnce makes
 * the arrival work run once per view, so a handler that changes the view must clear it. Bike
 * levels and locks are drawn from the copy in Garage_Bike_Stats, which showBike refreshes by
 * switching the bike on, so a write to the saved record shows only once that copy changes too or
 * the bike is shown again.
 */
#include "frontend/Garage_Manager.h"

#include <algorithm>

#include "frontend/Garage_Bike_Stats.h"
#include "frontend/Info_Prompter.h"
#include "frontend/Rider_Idles_Garage.h"
#include "frontend/SavedRecord.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Turntable.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiScreenAnimation.h"
#include "platform/ui/UiText.h"
#include "progress/AchievementReport.h"
#include "progress/Player_DB.h"

namespace skid {

namespace {

// glide() closes in by shares and may never land exactly, so arrival needs a tolerance. With a
// share of 0.1 per frame, a camera 1 m away is within 0.05 m after 29 frames (0.9^29 is about
// 0.047).
constexpr float kArrivalDistance = 0.05f;  // m: the camera has reached its view
constexpr float kBarPerLevel = 0.33f;      // bar length per upgrade level, of full length
constexpr float kLevelsExitSeconds = 0.3f;

void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

void setText(UiText* t, std::string text) {
    if (t) t->text = std::move(text);
}

// One step forward or back through n entries, wrapping at both ends.
int32_t wrapIndex(int32_t index, int32_t step, size_t n) {
    // The count is made signed first, as a negative index mixed with size_t would turn into a huge
    // number. In C++ -1 % 6 is -1, so adding 6 and taking the remainder again gives 5: one step
    // back from the first of six lands on the last. n must not be 0; browse() returns early on
    // empty lists.
    const auto count = static_cast<int32_t>(n);
    return ((index + step) % count + count) % count;
}

} // namespace

// ---- Garage start

void Garage_Manager::onStart() {
    theDB = Player_DB::_Instance();
    theIF = Info_Prompter::_instance();
    if (theCam) camDOF = &theCam->post;
    setDepthOfField(false);
    if (rig) rig->setEnabled(false);

    // A direct entry opens on the bike index kept in Info_Prompter, which
    // GoNextToCharacterSelection writes on the way into rider selection; otherwise the first bike
    // is shown.
    const bool direct = theIF && theIF->goDirectlyToGarage;
    currentBikeIndex = direct ? theIF->trialBikeIndex : 0;
    // A bike number from an older catalogue (or none at all) shows the first bike.
    if (currentBikeIndex < 0 || currentBikeIndex >= static_cast<int32_t>(allBikes.size())) currentBikeIndex = 0;
    showBike(currentBikeIndex);

    if (theCam) {
        camStartPos = theCam->transform().position();
        camStartRot = theCam->transform().eulerAngles();
    }
    // Starting on target keeps the camera still, and the first update then counts as an arrival
    // that shows garageUI.
    targetPos = camStartPos;
    targetRot = camStartRot;
    InitializeRiderLocks();
    setRiderSkin();
    if (!direct && !(currentBike && currentBike->lockedInitially)) show(buyBTN, false);
    for (GameObject* o : {purchaseWindow, levelSelectionInterface, updateUI, notEnoughCoins, videoUnavailable, trialPrompt})
        show(o, false);
    log("----You are in garage , press F1 for getting a money bonus of coins 10000----");
    log("----press F2 for clearing all purchases!-----");
}

// ---- The bike display

void Garage_Manager::showBike(int32_t index) {
    if (allBikes.empty()) return;
    // Every bike goes off first, the chosen one included, so that switching it on below triggers
    // onEnable and a fresh loadRecord even when it was already on show.
    for (GameObject* b : allBikes) show(b, false);
    currentBikeIndex = index;
    GameObject* bike = allBikes[static_cast<size_t>(index)];
    show(bike, true);  // switching it on reloads its levels and lock from the record
    currentBike = bike ? bike->getComponent<Garage_Bike_Stats>() : nullptr;
    setTurntable(currentPos == kOverview);
    FillValuesForCurrentBike();
}

// Redraws the bike's lock, prices, bars and buttons from memory without reading the record, so
// levels and lock must be up to date before the call.
void Garage_Manager::FillValuesForCurrentBike() {
    if (!currentBike) return;
    const bool locked = currentBike->lockedInitially;
    show(lockIMG, locked);
    show(buyBTN, locked);
    show(trialBTN, locked);
    if (!locked && theIF) theIF->bikeTrialUsed = false;  // an owned bike is on show: no trial is pending

    setText(bikeTexts.bikeNameHeading, currentBike->bikeName);
    setText(bikeTexts.bikeCostText, std::to_string(currentBike->Prices_Upgrades.unlockPrice));
    setText(bikeStatsText, currentBike->statsLine);
    fillPart(Part::Engine);
    fillPart(Part::Brakes);
    fillPart(Part::Tyres);

    // The bike on show is the bike the race will use, owned or not.
    if (theDB) theDB->bikeChoice = currentBikeIndex;

    const auto& p = currentBike->Prices_Upgrades;
    if (p.bikeEngineLevel == kTopLevel && p.bikeBrakesLevel == kTopLevel && p.bikeTyresLevel == kTopLevel)
        report(Achievement::BigShot);
}

// Needs a current bike, as part() dereferences it unchecked. At level 1, for example, the cost
// becomes firstUpgradePrice, the upgrade button shows and the bar is 0.33 long; at level 3 the
// cost is 0 and the max sign replaces the button.
void Garage_Manager::fillPart(Part which) {
    const PartRefs r = part(which);
    const int32_t level = *r.level;
    int32_t price = 0;
    if (upgradePrice(*currentBike, level, price)) {
        *r.cost = price;
        show(r.button, true);
        show(r.maxButton, false);
    } else if (level == kTopLevel) {
        *r.cost = 0;
        show(r.button, false);
        show(r.maxButton, true);
    } else {
        // A stored level the garage never writes: no price belongs to it, so nothing is offered
        // (never the cost left over from the bike shown before).
        *r.cost = 0;
        show(r.button, false);
        show(r.maxButton, false);
    }
    // The bar stays inside its frame whatever the stored level.
    if (r.bar) r.bar->transform().setLocalScale(Vec3(kBarPerLevel * static_cast<float>(std::clamp(level, 0, kTopLevel)), 1, 1));
    setText(r.text, std::to_string(*r.cost));
}

bool Garage_Manager::upgradePrice(const Garage_Bike_Stats& bike, int32_t level, int32_t& price) {
    const auto& p = bike.Prices_Upgrades;
    switch (level) {
    case 0: price = p.baseUpgradePrice; return true;
    case 1: price = p.firstUpgradePrice; return true;
    case 2: price = p.secondUpgradePrice; return true;
    default: return false;
    }
}

// Gathers one part's level, key, cost and widgets so that drawing, asking and paying share one
// path. The level and key pointers reach into currentBike, so take them afresh after the bike on
// show changes.
Garage_Manager::PartRefs Garage_Manager::part(Part p) {
    auto& s = currentBike->Prices_Upgrades;
    bikeStats& t = bikeTexts;
    switch (p) {
    case Part::Engine:
        return {&s.bikeEngineLevel, &s.engineUGPF, &currentEngineCost, t.bikeEngineBar, t.bikeEngineText,
                t.BikeEngineButton, t.BikeEngineMaxButton};
    case Part::Brakes:
        return {&s.bikeBrakesLevel, &s.brakesUGPF, &currentBrakesCost, t.bikeBrakesBar, t.bikeBrakesText,
                t.BikeBrakeButton, t.BikeBrakeMaxButton};
    case Part::Tyres:
    default:
        return {&s.bikeTyresLevel, &s.tyresUGPF, &currentTyresCost, t.bikeTyresBar, t.bikeTyresText,
                t.BikeTyreButton, t.BikeTyreMaxButton};
    }
}

// Any view other than engine and tyres maps to brakes, the overview included, so the caller must
// first make sure an upgrade view is active.
Garage_Manager::Part Garage_Manager::partOfView(int32_t view) {
    return view == kEngineView ? Part::Engine : view == kTyresView ? Part::Tyres : Part::Brakes;
}

// ---- Riders

void Garage_Manager::InitializeRiderLocks() {
    const PrefsStore* prefs = engine().system<PrefsStore>();
    // Entry k belongs to rider k + 1, since rider 0 is free and has no key. Without a store every
    // listed rider counts as locked.
    isRiderUnlocked.assign(riderUnlockPPs.size(), false);
    int owned = 0;
    for (size_t k = 0; k < riderUnlockPPs.size(); ++k) {
        // An owned rider is exactly 1 under its key.
        isRiderUnlocked[k] = prefs && prefs->readInt(riderUnlockPPs[k]) == 1;
        if (isRiderUnlocked[k]) ++owned;
    }
    if (owned >= 2) report(Achievement::MarvellousMales);
}

bool Garage_Manager::riderOwned(int32_t rider) const {
    if (rider == 0) return true;
    // For a negative rider this cast wraps to a huge value; the tests below reject it before k is
    // used as an index.
    const auto k = static_cast<size_t>(rider - 1);
    return rider > 0 && k < isRiderUnlocked.size() && isRiderUnlocked[k];
}

void Garage_Manager::setRiderSkin() {
    if (currentRiderIndex < 0 || currentRiderIndex >= static_cast<int32_t>(allRiders.size())) return;
    if (riderRen) riderRen->material = allRiders[static_cast<size_t>(currentRiderIndex)];
}

// Runs each frame in rider selection, so browsing and buying need not refresh the lock, button or
// price themselves. The price stays visible for an owned rider and is blank for rider 0 or one
// with no cost entry.
void Garage_Manager::showRider() {
    const int32_t k = currentRiderIndex;
    const bool priced = k >= 1 && static_cast<size_t>(k - 1) < riderCosts.size();
    const bool locked = priced && !riderOwned(k);
    show(lockIMG, locked);
    show(buyBTN, locked);
    setText(riderPriceText, priced ? std::to_string(riderCosts[static_cast<size_t>(k - 1)]) : std::string());
    if (k >= 0 && static_cast<size_t>(k) < riderNames.size()) setText(riderNameText, riderNames[static_cast<size_t>(k)]);
}

// ---- Browsing

void Garage_Manager::DisplayNextBike() { browse(1); }

void Garage_Manager::DisplayPrevBike() { browse(-1); }

// Leaving an upgrade view comes first: ResetCamera puts currentPos at the overview, so showBike
// starts the new bike's turntable.
void Garage_Manager::browse(int32_t step) {
    // What was asked about is no longer on show.
    if (currentPos >= kEngineView && currentPos <= kBrakesView) ResetCamera();
    closeQuestion();
    if (currentPos == kRiderSelection) {
        if (allRiders.empty()) return;
        currentRiderIndex = wrapIndex(currentRiderIndex, step, allRiders.size());
        setRiderSkin();
        if (rig) rig->ForceResetAnimation();
        return;
    }
    if (allBikes.empty()) return;
    showBike(wrapIndex(currentBikeIndex, step, allBikes.size()));
}

// The common way back to the overview. It does not move the camera or the panels itself:
// chooseTarget hides updateUI on the next update, and garageUI returns when arrive() finds the
// camera home.
void Garage_Manager::ResetCamera() {
    closeQuestion();
    currentPos = kOverview;
    setTurntable(true);
    if (rig) {
        rig->ForceResetAnimation();
        rig->setEnabled(false);
    }
    calledOnce = false;
}

void Garage_Manager::GoBack() {
    closeQuestion();
    if (currentPos == kRiderSelection) {
        ResetCamera();
        // showRider left lockIMG and buyBTN describing the rider, so they are set for the bike
        // again.
        FillValuesForCurrentBike();
        show(upgradeStatsHud, true);
        return;
    }
    // Back from an upgrade view is back to the overview, not out of the garage.
    if (currentPos != kOverview) {
        ResetCamera();
        return;
    }
    if (garageAnime) garageAnime->Play("Menu_Garage_Closing");
    show(garageOBJ, true);
}

// One handler serves two steps: from a bike view it opens rider selection, and called there it
// records the skin and opens the levels.
void Garage_Manager::GoNextToCharacterSelection() {
    const AudioSystem* audio = engine().system<AudioSystem>();
    log(std::string("Audio Listener is pause ") + (audio && audio->listener().paused() ? "True" : "False"));
    closeQuestion();
    if (currentPos == kRiderSelection) {
        // A rider still to be bought does not ride: its buy button covers this one, and this
        // holds when something presses it anyway.
        if (!riderOwned(currentRiderIndex)) return;
        if (theDB) theDB->skinChoice = currentRiderIndex;
        GoNextToLevelSelection();
        return;
    }
    setTurntable(false);
    calledOnce = false;
    currentPos = kRiderSelection;
    if (rig) rig->setEnabled(true);
    show(upgradeStatsHud, false);
    if (theIF) theIF->trialBikeIndex = currentBikeIndex;
}

void Garage_Manager::GoNextToLevelSelection() {
    show(levelSelectionInterface, true);
    show(garageOBJ, false);
    if (levelAnime) levelAnime->Play("Levels_Entry");
}

void Garage_Manager::LevelsBack() {
    if (levelAnime) levelAnime->Play("Levels_Exit");
    startSequence(DisableLevelsScreen(kLevelsExitSeconds));
    show(garageOBJ, true);
}

Task Garage_Manager::DisableLevelsScreen(float f) {
    co_await wait(f);
    show(levelSelectionInterface, false);
}

Task Garage_Manager::HideGarageAfter(float f) {
    co_await wait(f);
    show(garageOBJ, false);
}

void Garage_Manager::setTurntable(bool on) {
    if (!currentBike) return;
    if (Turntable* t = currentBike->gameObject().getComponent<Turntable>()) t->setEnabled(on);
}

void Garage_Manager::setDepthOfField(bool on) {
    if (camDOF) camDOF->depthOfField = on;
}

// ---- Per frame

void Garage_Manager::update() {
    // Order matters: the target is chosen before arrive() measures the distance to it, so a view
    // change is not taken for an arrival at the old view. Money is read after the developer keys,
    // so coins added by F1 show in the same frame.
    chooseTarget();
    arrive();
    glide();
    if (developerKeys) developmentKeys();
    if (const PrefsStore* prefs = engine().system<PrefsStore>()) playerMoney = prefs->readInt(SavedRecord::Money);
    if (currentPos == kRiderSelection) showRider();
}

void Garage_Manager::chooseTarget() {
    const Transform* view = nullptr;
    switch (currentPos) {
    case kOverview:
        targetPos = camStartPos;
        targetRot = camStartRot;
        show(updateUI, false);
        setDepthOfField(false);
        return;
    case kEngineView:
    case kTyresView:
    case kBrakesView:
        if (currentBike)
            view = currentPos == kEngineView ? currentBike->engineView
                 : currentPos == kTyresView  ? currentBike->tyreView
                                             : currentBike->handlingView;
        show(garageUI, false);
        break;
    case kRiderSelection:
        view = characterSelectionCamPos;
        show(updateUI, false);
        setDepthOfField(false);
        break;
    default:
        engine().log().error("There is something wrong happening in code here!");
        return;
    }
    // With no view point set the last target stands, and the camera keeps to its present course.
    if (view) {
        targetPos = view->position();
        targetRot = view->eulerAngles();
    }
}

void Garage_Manager::arrive() {
    if (!theCam || calledOnce || glm::distance(theCam->transform().position(), targetPos) > kArrivalDistance) return;
    log("Reached_Pos " + std::to_string(currentPos));
    calledOnce = true;
    if (currentPos == kOverview) {
        show(garageUI, true);
    } else if (currentPos >= kEngineView && currentPos <= kBrakesView) {
        // The upgrade question appears only now, though askUpgrade wrote its text at the button
        // press.
        show(updateUI, true);
        setDepthOfField(true);
    }
}

// With lerpSpeed 5 and a frame of 0.02 s the share is 0.1; a frame of 0.2 s or longer is capped at
// 1 and lands on the target. Position and angles use the same share, so move and turn finish
// together.
void Garage_Manager::glide() {
    if (!theCam) return;
    Transform& cam = theCam->transform();
    // A fixed share of what is left each frame: the camera slows into its view and never overshoots.
    const float f = std::min(lerpSpeed * engine().time().frameDelta, 1.0f);
    const Vec3 e = cam.eulerAngles();
    cam.setPositionAndRotation(lerp(cam.position(), targetPos, f),
                               euler(lerpAngle(e.x, targetRot.x, f), lerpAngle(e.y, targetRot.y, f),
                                     lerpAngle(e.z, targetRot.z, f)));
}

void Garage_Manager::developmentKeys() {
    const Input* in = engine().system<Input>();
    PrefsStore* prefs = engine().system<PrefsStore>();
    if (!in || !prefs) return;
    if (in->keyPressed(Key::F1)) SavedRecord::changeCoins(*prefs, 10000);
    if (in->keyPressed(Key::F2)) {
        log("_____RESETTED all purchases");
        prefs->deleteAll();
        // The levels and lock in memory stay until the bike is next shown.
        FillValuesForCurrentBike();
    }
    const struct {
        Key key;
        Part part;
        const char* line;
    } resets[] = {{Key::F3, Part::Engine, "_____RESETTED ENGINE"},
                  {Key::F4, Part::Brakes, "_____RESETTED BRAKES"},
                  {Key::F5, Part::Tyres, "_____RESETTED TYRES"}};
    for (const auto& r : resets) {
        if (!in->keyPressed(r.key) || !currentBike) continue;
        log(r.line);
        // The record and the level in memory are both set to 0, as the redraw below reads only
        // memory.
        const PartRefs refs = part(r.part);
        prefs->writeInt(*refs.key, 0);
        *refs.level = 0;
        FillValuesForCurrentBike();
    }
}

// Callers repeat an achievement whenever its condition still holds, such as on each redraw of a
// fully upgraded bike, so every report goes through AchievementReport::once.
void Garage_Manager::report(Achievement which) { AchievementReport::once(engine(), achievements, which); }

} // namespace skid
