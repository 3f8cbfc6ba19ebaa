#pragma once
// The advertising-consent prompt: a question over the whole screen, on a canvas of its own
// above the menu's screens, with an accept and a decline button. Hidden when built; the ad
// managers show it while the player has not answered.
namespace skid {

class Engine;
class GameObject;
class UiButton;
struct UiSprites;

struct ConsentPromptWidgets {
    GameObject* root = nullptr;
    UiButton* accept = nullptr;
    UiButton* decline = nullptr;
};

class ConsentPromptLayout {
public:
    static ConsentPromptWidgets build(Engine& e, const UiSprites& s);
};

} // namespace skid
