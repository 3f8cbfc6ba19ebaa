#pragma once
// The garage screen on a 1280 x 720 canvas: the bike's (or rider's) name and price at the top,
// the coin balance top right, the back button top left, the browse arrows either side of the
// move-on button at the bottom with the buy button in the move-on button's place, the bike's
// trial control above them, the padlock over the bike, the upgrade panel on the right with
// three bars and their upgrade buttons or max signs, and the questions and notices. Only the
// widgets: the menu scene hands them to the garage and binds the buttons.
#include <string>

#include "platform/core/Math.h"

namespace skid {

class Engine;
class GameObject;
class Transform;
class UiButton;
class UiImage;
class UiText;
struct UiSprites;

struct GarageScreenWidgets {
    struct PartRow {
        UiImage* bar = nullptr;
        UiText* cost = nullptr;
        UiButton* upgrade = nullptr;
        GameObject* max = nullptr;
    };
    struct Question {
        GameObject* root = nullptr;
        UiText* text = nullptr;
        UiButton* yes = nullptr;
        UiButton* no = nullptr;
    };

    GameObject* root = nullptr;      // the garage screen
    GameObject* garageUI = nullptr;  // browse, back, move-on, buy, trial, names
    UiButton* back = nullptr;
    UiButton* previous = nullptr;
    UiButton* next = nullptr;
    UiButton* moveOn = nullptr;
    UiButton* buy = nullptr;
    UiButton* trial = nullptr;
    GameObject* lockSign = nullptr;
    UiText* heading = nullptr;
    UiText* price = nullptr;
    UiText* coins = nullptr;
    GameObject* statsHud = nullptr;
    UiText* statsLine = nullptr;
    PartRow engine, brakes, tyres;
    Question upgrade;   // the upgrade question, over the bottom of the screen
    Question purchase;  // the purchase question, over everything
    Question trialPrompt;
    GameObject* notEnoughCoins = nullptr;
    GameObject* videoUnavailable = nullptr;
};

class GarageScreenLayout {
public:
    static GarageScreenWidgets build(Engine& e, const UiSprites& s, Transform& canvas);
};

} // namespace skid
