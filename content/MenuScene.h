#pragma once
// Builds "Main_Menu", the menu scene, one builder per part:
//   data      the garage catalogue (garage.json and its bike files), the level names
//             (levels.json), the loading tips (tips.json) and the main page's settings
//             (menu.json)
//   set       the 3D garage (GarageSet): showroom, stand, bikes, rider model, menu camera
//   screens   one canvas "MenuCanvas" with a root per screen: "Garage" (GarageScreenLayout)
//             and "LevelSelection" (LevelScreenLayout)
//   managers  the surviving holders "Player_DB" and "Info_Prompter", the object
//             "GarageManager" with Garage_Manager and Level_Manager, the keyboard focus,
//             and the wiring of every button, Esc scope and saved-value text; then the
//             menu's front (MainMenuSetup): the splash, the main page "MainPage" with its
//             settings and dialogs, and Main_Menu_Manger beside the garage's manager
//
// The first visit of a run opens on the splash, later ones on the main page; the main page
// opens the garage ("Menu_Garage_Opening"), and the garage's back button closes it again.
namespace skid {

class SceneBuild;
struct GameContext;

class MenuScene {
public:
    static void build(SceneBuild& build, const GameContext& context);
};

} // namespace skid
