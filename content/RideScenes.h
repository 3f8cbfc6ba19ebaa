#pragma once
// The builders of the two rides a player can take outside a race:
//   testRide   one bike lapping the small test loop, chase camera, dashboard, touch buttons;
//              with the autopilot a computer driver laps it for ever (unattended benchmarks)
//   practice   the player and three computer riders of skills 1, 2, 3 from the start node to
//              the end node of one track, forward or reversed
namespace skid {

class SceneBuild;
struct GameContext;

class RideScenes {
public:
    static void testRide(SceneBuild& build, const GameContext& context);
    static void practice(SceneBuild& build, const GameContext& context);
};

} // namespace skid
