#pragma once
// Builds "Main_Game", the race, for one level of assets/data/levels.json: the level's track
// with its checkpoints, obstacles and direction signs, the player's bike with its progress
// tracker (the garage's bike and rider skin when the menu chose them, else the command line's
// bike), the level's three opponents on the grid, the chase camera with the
// countdown fly-in, the dashboard and the race's screens, and the race manager that ties
// them together. The level is the choice holder's (the menu's), else the command line's,
// else level 0 with the in-race level picker.
namespace skid {

class SceneBuild;
struct GameContext;

class RaceScene {
public:
    static void build(SceneBuild& build, const GameContext& context);
};

} // namespace skid
