#pragma once
// Builds "Main_Menu", the menu scene, one builder per part:
//   data      the garage catalogue (garage.json and its bike files), the level names
//             (levels.json) and the loading tips (tips.json)
//   set       the 3D garage (GarageSet): showroom, stand, bikes, rider model, menu camera
//   screens   one canvas "MenuCanvas" with a root per screen: "Garage" (GarageScreenLayout)
//             and "LevelSelection" (LevelScreenLayout); the main page and the splash come
//             next to them as screens of their own
//   managers  the surviving holders "Player_DB" and "Info_Prompter", the object
//             "GarageManager" with Garage_Manager and Level_Manager, the keyboard focus,
//             and the wiring of every button, Esc scope and saved-value text
//
// The first screen opened is the garage: "Menu_Garage_Opening" plays on it at once. With a
// main page in the scene, the main page opens first and opens the garage in its turn.
namespace skid {

class SceneBuild;
struct GameContext;

class MenuScene {
public:
    static void build(SceneBuild& build, const GameContext& context);
};

} // namespace skid
