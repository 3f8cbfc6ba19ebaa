#pragma once
// The race's screens on a 1280 x 720 canvas above the riding dashboard: the clock and the
// position or checkpoint line at the top, the progress bar with one knob per rider on the
// left, the checkpoint message, the countdown panel, the pause button and pause menu, both
// result pages, the extra-time offer, the no-video notice, the trial-bike prompt and the
// in-race level picker. Only the widgets: RaceScene hands them to the race's components and
// binds the buttons.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace skid {

class Engine;
class GameObject;
class UiButton;
class UiImage;
class UiRect;
class UiSprites;
class UiText;

struct RaceHudWidgets {
    GameObject* canvas = nullptr;
    GameObject* hud = nullptr;  // a canvas shown from "GO!" while racing (the bike UI's race part)
    UiText* positionLine = nullptr;
    UiText* clock = nullptr;
    UiText* checkpointMessage = nullptr;
    UiText* levelName = nullptr;
    GameObject* playerKnob = nullptr;
    std::vector<GameObject*> riderKnobs;
    float barStartY = -150.0f, barEndY = 150.0f;
    UiButton* pauseButton = nullptr;

    UiText* countDown = nullptr;  // its parent is the countdown panel
    UiText* raceKind = nullptr;

    GameObject* pauseMenu = nullptr;
    UiButton* resume = nullptr;
    UiButton* pauseRetry = nullptr;
    UiButton* pauseHome = nullptr;
    UiButton* soundToggle = nullptr;
    UiText* soundStatus = nullptr;
    UiButton* touchSelector = nullptr;
    UiButton* tiltSelector = nullptr;
    UiImage* touchImage = nullptr;
    UiImage* tiltImage = nullptr;

    GameObject* result = nullptr;
    GameObject* page1 = nullptr;
    GameObject* page2 = nullptr;
    GameObject* sprintPage1 = nullptr;
    GameObject* checkpointPage1 = nullptr;
    GameObject* wonHeading1 = nullptr;
    GameObject* lostHeading1 = nullptr;
    GameObject* wonHeading2 = nullptr;
    GameObject* lostHeading2 = nullptr;
    UiText* victory = nullptr;
    UiText* position = nullptr;
    UiText* positionSuffix = nullptr;
    UiText* timeLeft = nullptr;
    UiText* remark = nullptr;
    UiImage* stars[3] = {nullptr, nullptr, nullptr};
    UiText* ranks[4] = {nullptr, nullptr, nullptr, nullptr};
    UiText* timings[4] = {nullptr, nullptr, nullptr, nullptr};
    UiImage* standingsCircle = nullptr;
    UiText* levelReward = nullptr;
    UiText* bonusReward = nullptr;
    UiText* total = nullptr;
    UiButton* continueButton = nullptr;  // page 1 -> page 2
    UiButton* nextRace1 = nullptr;       // page 1 shortcut to the next race
    UiButton* nextRace2 = nullptr;
    UiButton* retry = nullptr;
    UiButton* home = nullptr;
    UiButton* doubleReward = nullptr;

    GameObject* extraTimeOffer = nullptr;
    UiButton* watchVideo = nullptr;
    UiButton* decline = nullptr;
    GameObject* noVideoNotice = nullptr;
    GameObject* trialPrompt = nullptr;
    UiButton* trialBuy = nullptr;
    UiButton* trialNo = nullptr;

    GameObject* levelPicker = nullptr;
    std::vector<UiButton*> levelButtons;
};

class RaceHudLayout {
public:
    static RaceHudWidgets build(Engine& e, const UiSprites& s, const std::vector<std::string>& levelNames);
};

} // namespace skid
