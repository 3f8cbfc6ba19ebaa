/*
 * Assembles a computer-controlled rider: it builds the bike at its start node, adds the driving
 * components to the bike's root, then fills them from the profile and the caller's race arguments.
 * The result only gathers pointers to these parts.
 */
#include "content/ComputerRiderBuilder.h"

#include "ai/AI_Bike_Settings.h"
#include "ai/AI_Movement.h"
#include "ai/AI_Path.h"
#include "ai/PathProgress.h"
#include "platform/core/GameObject.h"
#include "vehicle/BikeControl.h"
#include "vehicle/BikeFactory.h"

namespace skid {

ComputerRider ComputerRiderBuilder::build(Engine& engine, const BikeDescription& bike, const RiderProfile& profile,
                                          AI_Path& path, int startIndex, int endIndex, bool startRacing) {
    // Built at the start node already, so the first physics step does not fling it there.
    Vec3 at(0.0f);
    // An index outside the node list leaves the bike at the origin, though the index is still
    // handed to the movement component unchanged.
    if (startIndex >= 0 && startIndex < static_cast<int>(path.nodes.size()))
        at = path.nodes[static_cast<size_t>(startIndex)]->transform().position() + Vec3(0.0f, 1.0f, 0.0f);
    const BikeParts parts = BikeFactory::build(engine, bike, at, Quat(1.0f, 0.0f, 0.0f, 0.0f), profile.name);
    parts.control->isAIControlled = true;
    parts.control->activeControl = false;
    ComputerRider rider;
    rider.root = parts.root;
    rider.bike = parts.control;
    rider.settings = &parts.root->addComponent<AI_Bike_Settings>();
    rider.movement = &parts.root->addComponent<AI_Movement>();
    rider.progress = &parts.root->addComponent<PathProgress>();
    RiderRoster::apply(profile, *rider.movement, *rider.settings);
    // Only the path's address is stored, so the path must outlive its use by the rider. These
    // assignments follow the profile, so the caller's values stand.
    rider.movement->myPath = &path;
    rider.movement->startIndex = startIndex;
    rider.movement->endIndex = endIndex;
    rider.movement->startRacing = startRacing;
    return rider;
}

} // namespace skid
