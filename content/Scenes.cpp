/*
 * Gives the engine's scene list four names, each with a function that builds that scene.
 */
#include "content/Scenes.h"

#include "content/MenuScene.h"
#include "content/RaceScene.h"
#include "content/RideScenes.h"
#include "platform/core/Engine.h"

namespace skid {

// Each builder captures its own copy of the context, so the caller's object need not outlive this
// call.
void registerScenes(Engine& engine, const GameContext& context) {
    engine.scenes().add("Main_Menu", [context](SceneBuild& build) { MenuScene::build(build, context); });
    engine.scenes().add("Main_Game", [context](SceneBuild& build) { RaceScene::build(build, context); });
    engine.scenes().add("Test_Ride", [context](SceneBuild& build) { RideScenes::testRide(build, context); });
    engine.scenes().add("Practice", [context](SceneBuild& build) { RideScenes::practice(build, context); });
}

} // namespace skid
