#pragma once
// Makes one computer rider: a bike from its description, with the difficulty table, the
// driving component and its progress along the path, filled in from a roster profile and
// pointed at a track's node path.
// The bike is set up as computer-driven (isAIControlled, no rider input). The race sets the
// start and end nodes and activates the rider; it places itself when it first runs.
#include <string>

#include "content/RiderRoster.h"
#include "platform/core/Math.h"

namespace skid {

class AI_Bike_Settings;
class AI_Movement;
class AI_Path;
class BikeControl;
class Engine;
class GameObject;
class PathProgress;
struct BikeDescription;

struct ComputerRider {
    GameObject* root = nullptr;
    BikeControl* bike = nullptr;
    AI_Bike_Settings* settings = nullptr;
    AI_Movement* movement = nullptr;
    PathProgress* progress = nullptr;  // begun by the driver when it first runs
};

class ComputerRiderBuilder {
public:
    // `startRacing` false keeps the rider waiting at its start node until the race says go.
    static ComputerRider build(Engine& engine, const BikeDescription& bike, const RiderProfile& profile,
                               AI_Path& path, int startIndex, int endIndex, bool startRacing = false);
};

} // namespace skid
