#pragma once
// The main page on a 1280 x 720 canvas: the game's name top left, the coin balance top right,
// the column of buttons on the left (play, settings, free coins, more games) with the privacy
// and quit buttons under it, and the advertised game's banner bottom right; the 3D garage
// shows through on the right. Its questions and panels sit on a dialog canvas of their own
// that shrinks to fit any screen: the quit question, the privacy-policy panel and the
// video-not-available notice (the settings panel is SettingsLayout's). Only the widgets:
// the menu scene hands them to Main_Menu_Manger and binds the buttons.
namespace skid {

class Engine;
class GameObject;
class Transform;
class UiButton;
class UiText;
struct UiSprites;

struct MainPageWidgets {
    GameObject* root = nullptr;     // the main page ("normalCanvas"), shown after the splash
    GameObject* buttons = nullptr;  // everything but the dialogs: hidden while the garage is up
    Transform* dialogs = nullptr;   // the dialog canvas
    UiText* coins = nullptr;
    UiButton* play = nullptr;
    UiButton* settings = nullptr;
    UiButton* freeCoins = nullptr;
    UiButton* moreGames = nullptr;
    UiButton* privacy = nullptr;
    UiButton* quit = nullptr;
    UiButton* advertisedGame = nullptr;

    GameObject* quitQuestion = nullptr;
    UiButton* quitYes = nullptr;
    UiButton* quitNo = nullptr;
    GameObject* privacyPanel = nullptr;
    UiButton* privacyOpen = nullptr;
    UiButton* privacyClose = nullptr;
    GameObject* videoNotice = nullptr;
};

class MainPageLayout {
public:
    static MainPageWidgets build(Engine& e, const UiSprites& s, Transform& canvas);
};

} // namespace skid
