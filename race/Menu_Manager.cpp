// Menu_Manager: creation, first run, the level's set-up, the countdown, the start of the
// race and the per-frame work (countdown text, slow-motion fade, pause key).
#include "race/Menu_Manager.h"

#include <algorithm>

#include "ai/AI_Movement.h"
#include "frontend/PlayerSettings.h"
#include "frontend/SavedRecord.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "progress/Player_DB.h"
#include "race/Rank_Manager.h"
#include "race/Starting_Effect.h"
#include "race/playerPosition.h"
#include "vehicle/BikeCamera.h"
#include "vehicle/BikeControl.h"

namespace skid {

namespace record = SavedRecord;

namespace {

constexpr Vec4 kSelectorGrey{0.294f, 0.294f, 0.294f, 1.0f};
constexpr Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kCountdownMaxScale = 2.0f;

void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

// Without a prefs store each setting reads as 0, which means sound on and touch controls.
int storedInt(const Engine& e, std::string_view key) {
    const PrefsStore* prefs = e.system<PrefsStore>();
    return prefs ? prefs->readInt(key) : 0;
}

} // namespace

void Menu_Manager::onCreated() {
    instance = this;
    random_.seed(seed);
    applySoundSetting();
    if (theBikeCam && !camSE) camSE = theBikeCam->gameObject().getComponent<Starting_Effect>();
    const int controls = storedInt(engine(), record::Controls);
    // Treats any non-zero stored value as tilt. It runs before SetControlsTo because that call
    // returns early for values other than 0 and 1: a stored 2 still ends up with the tilt layout.
    applyControlLayout(controls != 0 ? 1 : 0);
    SetControlsTo(controls);
    if (camSE) camSE->setEnabled(false);
    show(bikeUI, false);
    engine().setTimeScale(1.0f);
    noTimesFirst = storedInt(engine(), record::FirstPlaces);
    noRacesWithoutCrashing = storedInt(engine(), record::NoCrashWins);
}

void Menu_Manager::onDestroy() {
    // Only the registered menu clears the pointer, so one destroyed after its successor was
    // created does not wipe out the successor.
    if (instance == this) instance = nullptr;
}

void Menu_Manager::applySoundSetting() {
    // The record holds the "off" state, hence the inversion here and in ToggleSound: 0 means on.
    soundOn = storedInt(engine(), record::SoundOff) == 0;
    setListenerVolume(soundVolume());
    if (soundStatusText) soundStatusText->text = soundOn ? "ON" : "OFF";
}

void Menu_Manager::setListenerVolume(float v) {
    if (AudioSystem* audio = engine().system<AudioSystem>()) audio->listener().setVolume(v);
}

Camera* Menu_Manager::effectsCamera() {
    // Looked up on the object that carries camSE and kept once found; while it is missing, each
    // call tries again and the blur and grayscale setters do nothing.
    if (!effectsCamera_ && camSE) effectsCamera_ = camSE->gameObject().getComponent<Camera>();
    return effectsCamera_;
}

void Menu_Manager::setBlur(bool on) {
    if (Camera* cam = effectsCamera()) cam->post.blur = on;
}

void Menu_Manager::setGrayscale(bool on) {
    if (Camera* cam = effectsCamera()) cam->post.grayscale = on;
}

void Menu_Manager::onStart() {
    theDB = Player_DB::_Instance();
    const int bikes = static_cast<int>(playerBikes.size());
    // A choice the table does not have (a stale holder, a bike sold): the designer's bike.
    bikeChoice = theDB ? theDB->bikeChoice : customBikeChoice;
    // With three bikes, a choice of 5 falls back to customBikeChoice, and a customBikeChoice of 7
    // is clamped to 2. With no bikes the result is 0, which is why later uses still compare the
    // index with the table's size.
    if (bikeChoice < 0 || bikeChoice >= bikes) bikeChoice = std::clamp(customBikeChoice, 0, std::max(0, bikes - 1));
    skinChoice = theDB ? theDB->skinChoice : 0;
    if (skinChoice < 0 || skinChoice >= static_cast<int>(playerSkins.size())) skinChoice = 0;
    // Has to come before ChooseLevel: it switches all bikes and opponents off, and ChooseLevel
    // then switches on those of its own race.
    prepareScene();
    // A holder's levelChoice starts at 0, which is a valid level in a non-empty table, so the
    // picker appears only without a holder or with an index outside the table.
    if (theDB && theDB->levelChoice >= 0 && theDB->levelChoice < levelCount()) {
        ChooseLevel(theDB->levelChoice);
    } else {
        show(levelSelectionScreen, true);
        if (chooseOnStart) ChooseLevel(*chooseOnStart);
    }
}

void Menu_Manager::prepareScene() {
    if (countDownText) show(countDownText->transform().parent() ? &countDownText->transform().parent()->gameObject() : nullptr, false);
    EnableRewardedScreen(false);
    show(trialBikePurchasePrompt, false);
    for (BikeControl* b : playerBikes) {
        if (!b) continue;
        b->gameObject().setActive(false);
        b->activeControl = false;
    }
    show(gameOverScreen, false);
    if (theBikeCam) theBikeCam->setEnabled(false);
    // Only the upper bound is tested, because onStart has already replaced a negative choice.
    if (camSE && bikeChoice < static_cast<int>(playerBikes.size()) && playerBikes[static_cast<size_t>(bikeChoice)]) {
        if (Transform* points = playerBikes[static_cast<size_t>(bikeChoice)]->transform().find("Cam_Points")) {
            const auto& children = points->children();
            // The list grows but never shrinks: with five points set and three children under
            // "Cam_Points", the first three are replaced and the last two stay.
            if (camSE->allPoints.size() < children.size()) camSE->allPoints.resize(children.size());
            for (size_t k = 0; k < children.size(); ++k) camSE->allPoints[k] = children[k];
        }
    }
    for (levels& l : allLevels)
        for (GameObject* o : l.opponents) show(o, false);
    fontColor = kWhite;
}

const LevelRecord* Menu_Manager::currentLevel() const {
    // The returned pointer leads into allLevels, so it must not be kept across a change of that
    // table's size.
    if (currentLevelIndex < 0 || currentLevelIndex >= levelCount()) return nullptr;
    return &allLevels[static_cast<size_t>(currentLevelIndex)];
}

void Menu_Manager::ChooseLevel(int i) {
    // One race per scene: a second press of the picker (or a second call) changes nothing.
    if (levelChosen_) return;
    if (i < 0 || i >= levelCount()) {
        log("ChooseLevel: there is no level " + std::to_string(i));
        return;
    }
    // The choice travels in the holder: after the reload, onStart reads it there and calls
    // ChooseLevel again in the new scene.
    if (i != builtLevel) {
        // The scene holds this level's track and riders only: build the chosen one.
        holder().levelChoice = i;
        // Set before the load is requested, so another press in the meantime cannot replace the
        // choice.
        levelChosen_ = true;
        engine().loadScene("Main_Game");
        return;
    }
    levelChosen_ = true;
    // All groups go off before the chosen one goes on; the other way round, a group shared by two
    // levels would end up hidden.
    for (levels& l : allLevels) show(l.obstacles, false);
    levels& level = allLevels[static_cast<size_t>(i)];
    show(level.obstacles, true);
    currentLevelIndex = i;
    total_checkpoint = level.TotalCheckpoint;
    show(levelSelectionScreen, false);
    if (raceKindOf(i) == RaceKind::Checkpoint) checkPointRace = true;

    thePlayerBike = bikeChoice < static_cast<int>(playerBikes.size()) ? playerBikes[static_cast<size_t>(bikeChoice)] : nullptr;
    if (thePlayerBike) {
        GameObject& bike = thePlayerBike->gameObject();
        // Active first: setting the bike down on its wheels needs its wheels switched on.
        bike.setActive(true);
        // The indices must be in place before InitializeValues, so that the progress is set up for
        // this level's stretch of the path.
        if (auto* progress = bike.getComponent<playerPosition>()) {
            progress->startIndex = level.startPoint;
            progress->endIndex = level.endPoint;
            progress->InitializeValues();
        }
        // Present only when a computer drives the player's bike. It gets the route now but is held
        // until BeginMatch sets startRacing.
        if (auto* autopilot = bike.getComponent<AI_Movement>()) {
            autopilot->startIndex = level.startPoint;
            autopilot->endIndex = level.endPoint;
            autopilot->startRacing = false;
        }
        // The rider's mesh is searched for from the parent of bikerMan downwards. If any link is
        // missing, playerRenderer becomes null and the rider keeps its material.
        Transform* man = thePlayerBike->bikeSetting.bikerMan;
        Transform* parent = man ? man->parent() : nullptr;
        Transform* skin = parent ? parent->findDeep("polySurface14") : nullptr;
        playerRenderer = skin ? skin->gameObject().getComponent<MeshRenderer>() : nullptr;
        if (playerRenderer && skinChoice < static_cast<int>(playerSkins.size()) && playerSkins[static_cast<size_t>(skinChoice)])
            playerRenderer->material = playerSkins[static_cast<size_t>(skinChoice)];
    }
    if (auto* rm = gameObject().getComponent<Rank_Manager>(); rm && rm->playerPositionText)
        rm->playerPositionText->text = checkPointRace ? "Check Point" : "Position";
    if (camSE) camSE->setEnabled(true);
    for (GameObject* o : level.opponents) {
        if (!o) continue;
        // Route first, activation after: a driver that runs for the first time must already find
        // its start node and must not ride off during the countdown.
        if (auto* ai = o->getComponent<AI_Movement>()) {
            ai->startIndex = level.startPoint;
            ai->endIndex = level.endPoint;
            ai->startRacing = false;
        }
        o->setActive(true);
    }
    startSequence(StartCountDown(i));
}

// Runs as a coroutine across frames. "3" shows at 0 s, "2" at 1 s, "1" at 2 s; at 3 s "GO!"
// appears and the race begins, and at 3.5 s the riding camera takes over and the panel goes away.
Task Menu_Manager::StartCountDown(int i) {
    GameObject* panel = countDownText && countDownText->transform().parent()
                            ? &countDownText->transform().parent()->gameObject() : nullptr;
    // Restarts the growth for the next digit. The alpha is not touched here; animateCountdownText
    // puts it back to 1 on a frame where the text has reached full size.
    const auto digit = [this](const char* text) {
        if (!countDownText) return;
        countDownText->transform().setLocalScale(Vec3(1.0f));
        countDownText->text = text;
    };
    show(panel, true);
    if (typeOfRaceText)
        typeOfRaceText->text = checkPointRace ? "Checkpoint Race: Ride through the checkpoints before the time runs out!"
                                              : "Sprint Race: Finish on the 3rd position at least to win the race!";
    if (countDownText) {
        show(&countDownText->gameObject(), true);
        countDownText->text = "3";
    }
    incSize = true;
    co_await wait(1.0f);
    if (camSE) camSE->NextPos();
    digit("2");
    co_await wait(1.0f);
    if (camSE) camSE->NextPos();
    digit("1");
    co_await wait(1.0f);
    if (camSE) camSE->setEnabled(false);
    digit("GO!");
    // Must run before the riding camera is enabled below, since it gives that camera its target
    // and rider. The race is already under way while "GO!" is still showing.
    BeginMatch(i);
    co_await wait(0.5f);
    if (theBikeCam) {
        theBikeCam->setEnabled(true);
        theBikeCam->doSmoothFollow = true;
    }
    show(panel, false);
    incSize = false;
}

// Releases all riders at once and gives the player's bike its controls and camera. The control
// mode is read from the record again, so a change made during the countdown counts.
void Menu_Manager::BeginMatch(int i) {
    show(bikeUI, true);
    if (i >= 0 && i < levelCount())
        for (GameObject* o : allLevels[static_cast<size_t>(i)].opponents)
            if (auto* ai = o ? o->getComponent<AI_Movement>() : nullptr) ai->startRacing = true;
    const int controls = storedInt(engine(), record::Controls);
    if (thePlayerBike) {
        // Set directly, because SetControlsTo below reaches the bike only once hasBegun is true,
        // and that happens at the end of this method.
        thePlayerBike->tiltControls = controls != 0;
        // The player's tilt sensitivity from the settings page.
        if (const PrefsStore* prefs = engine().system<PrefsStore>())
            thePlayerBike->tiltSen = PlayerSettings::read(*prefs).tiltSensitivity();
        // An autopilot's bike takes its driver's commands, never the keys or the screen.
        if (auto* autopilot = thePlayerBike->gameObject().getComponent<AI_Movement>()) autopilot->startRacing = true;
        else thePlayerBike->activeControl = true;
        if (theBikeCam) {
            theBikeCam->target = &thePlayerBike->transform();
            theBikeCam->cameraSwitchView = thePlayerBike->bikeSetting.cameraSwitchView;
            theBikeCam->FindBiker();
        }
    }
    SetControlsTo(controls);
    if (auto* rm = gameObject().getComponent<Rank_Manager>()) rm->InitializeScoreboard();
    startSequence(IncreaseSmoothSpeed());
    hasBegun = true;
}

// Started at "GO!", this ends the smooth follow 1 s later. StartCountDown switches it on 0.5 s
// after "GO!", so it lasts about half a second.
Task Menu_Manager::IncreaseSmoothSpeed() {
    co_await wait(1.0f);
    if (theBikeCam) theBikeCam->doSmoothFollow = false;
}

void Menu_Manager::applyControlLayout(int mode) {
    const bool tilt = mode == 1;
    show(noTiltControls, !tilt);
    if (raceBTN) {
        raceBTN->anchoredPosition = tilt ? Vec2(-136.0f, 129.0f) : Vec2(-84.0f, 104.25f);
        raceBTN->sizeDelta = tilt ? Vec2(266.0f, 251.0f) : Vec2(167.0f, 208.0f);
    }
    show(TiltBrake, tilt);
    show(TouchBrake, !tilt);
}

// The hasKey test lets a first 0 be stored even if a missing key already reads as 0.
void Menu_Manager::SetControlsTo(int i) {
    // Written whatever its value; an unchanged value costs no write to the file.
    if (PrefsStore* prefs = engine().system<PrefsStore>(); prefs && (prefs->readInt(record::Controls) != i || !prefs->hasKey(record::Controls)))
        prefs->writeInt(record::Controls, i);
    if (i != 0 && i != 1) {
        log("Something wrong happening over here!");
        return;
    }
    // Before the race the bike is left alone; BeginMatch gives it the stored mode.
    if (hasBegun && thePlayerBike) thePlayerBike->tiltControls = i == 1;
    if (tchImage) tchImage->color = i == 1 ? kSelectorGrey : kWhite;
    if (tiltImage) tiltImage->color = i == 1 ? kWhite : kSelectorGrey;
    applyControlLayout(i);
}

void Menu_Manager::ToggleSound() {
    soundOn = !soundOn;
    if (soundStatusText) soundStatusText->text = soundOn ? "ON" : "OFF";
    if (PrefsStore* prefs = engine().system<PrefsStore>()) prefs->writeInt(record::SoundOff, soundOn ? 0 : 1);
}

void Menu_Manager::EnableLevelSelection(bool flag) { show(levelSelectionScreen, flag); }

void Menu_Manager::update() {
    // Both effects run before the key is read, so a pause begun by Escape in this frame starts to
    // fade in the next one.
    animateCountdownText();
    slowMotionFade();
    if (const Input* input = engine().system<Input>(); input && input->keyPressed(Key::Escape)) {
        // Escape resumes only a pause in a race that is still running. Once the race is over it
        // asks for a pause again, so the key cannot bring the ride back.
        if (isPaused && !raceOver()) PauseGame(false);
        else PauseGame(true);
    }
    tickWarning();
}

void Menu_Manager::animateCountdownText() {
    if (!countDownText) return;
    Transform& t = countDownText->transform();
    // Growth and fade are steps per rendered frame, not per second: with a countDownIncSpeed of
    // 0.02 the text needs about 50 frames to grow from 1 to 2.
    if (incSize && t.localScale().x < kCountdownMaxScale) {
        t.setLocalScale(t.localScale() + Vec3(countDownIncSpeed));
        colorAlpha -= colorFadeSpeed;
        fontColor = Vec4(1.0f, 1.0f, 1.0f, std::max(0.0f, colorAlpha));
        countDownText->color = fontColor;
    } else {
        // Reached at full size or while no countdown runs, so the next growth starts opaque.
        colorAlpha = 1.0f;
    }
}

void Menu_Manager::slowMotionFade() {
    if (!isPaused) {
        setBlur(false);
        return;
    }
    const float scale = engine().timeScale();
    // The fade is geometric: at 50 frames per second the scale goes 1, 0.96, 0.9216 and so on. It
    // would only creep towards zero, so it stops at minTimeScale; the blur set on the way stays
    // until the pause ends.
    if (scale <= minTimeScale) return;
    // scale - 2 * scaled frame time is scale * (1 - 2 * real frame time): never below zero,
    // however long the frame.
    engine().setTimeScale(std::max(0.0f, scale - 2.0f * engine().time().frameDelta));
    setBlur(true);
}

} // namespace skid
