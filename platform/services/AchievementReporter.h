#pragma once
// The game-services platform's achievement reporter: one operation, report progress for an
// achievement identifier, answered later through a callback with a success flag. The game
// never signs in, reads achievements back or shows the platform's list itself.
//
// Wiring: the app adds one implementation as a system,
//   engine.addSystemAs<AchievementReporter>(std::make_unique<DesktopAchievements>(...));
// and game code reaches it with engine.system<AchievementReporter>(). Callbacks run on the
// game thread inside a later frame, never inside reportProgress itself, as a real platform
// answers after a round trip; a reporter that goes away drops the callbacks still pending.
#include <functional>
#include <string>

#include "platform/core/EngineSystem.h"

namespace skid {

class AchievementReporter : public EngineSystem {
public:
    using Done = std::function<void(bool success)>;

    // progress: percent, 100.0 meaning complete.
    virtual void reportProgress(const std::string& id, double progress, Done done) = 0;
};

} // namespace skid
