#include "content/Scenes.h"

#include "content/RaceScene.h"
#include "content/RideScenes.h"
#include "frontend/SavedRecord.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"

namespace skid {

void registerScenes(Engine& engine, const GameContext& context) {
    engine.scenes().add("Main_Menu", [](SceneBuild& build) {
        Engine& e = build.engine();
        build.step([&e] {
            if (PrefsStore* prefs = e.system<PrefsStore>()) (void)SavedRecord::grantFirstRunCoins(*prefs);
        });
    });
    engine.scenes().add("Main_Game", [context](SceneBuild& build) { RaceScene::build(build, context); });
    engine.scenes().add("Test_Ride", [context](SceneBuild& build) { RideScenes::testRide(build, context); });
    engine.scenes().add("Practice", [context](SceneBuild& build) { RideScenes::practice(build, context); });
}

} // namespace skid
