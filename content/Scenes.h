#pragma once
// Registers every scene the game can load with its builder:
//   "Main_Menu"  the menu: the garage and level selection (MenuScene)
//   "Main_Game"  the race of the chosen level (RaceScene)
//   "Test_Ride"  one bike on the small test track, chase camera, dashboard, on-screen controls
//   "Practice"   a practice ride on track context.track: the player and three computer riders
#include "content/GameContext.h"

namespace skid {

class Engine;

void registerScenes(Engine& engine, const GameContext& context);

} // namespace skid
