#pragma once
// The menu's front: the splash (its 3D stage and its canvas), the main page with its settings
// and dialogs, the main page's camera tour, the menu's music and sounds, and the components
// that run them (Splash_Script, Main_Menu_Manger beside the garage's manager, SettingsPage,
// Transition_Manager, MenuScreens), with every button, Esc scope and saved-value text wired.
// The menu scene calls it once the garage and level selection are built and wired.
namespace skid {

class Engine;
class GameObject;
class Transform;
class UiScreenAnimation;
struct GameContext;
struct MainMenuData;

struct MainMenuLinks {
    GameObject* manager = nullptr;       // carries Garage_Manager; Main_Menu_Manger joins it
    Transform* canvas = nullptr;         // "MenuCanvas", the screens' canvas; none headless
    GameObject* garage = nullptr;        // the garage screen
    UiScreenAnimation* garageAnime = nullptr;
    GameObject* levels = nullptr;        // level selection
    GameObject* garageCamera = nullptr;
};

class MainMenuSetup {
public:
    static void build(Engine& e, const GameContext& context, const MainMenuData& data, const MainMenuLinks& links);
};

} // namespace skid
