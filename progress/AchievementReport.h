#pragma once
// The one way the game reports an achievement, used by every screen that reports one: at
// most once per saved record. The caller has already seen that the achievement's condition
// holds; this reads the flag key, and only when it reads 0 writes 1 and then sends progress
// 100 for the identifier. The flag is set whether or not the report succeeds, so a failed
// report is never repeated; a success is logged as "Completed Achievement " + title.
#include "progress/myAchievements.h"

namespace skid {

class Engine;

class AchievementReport {
public:
    // Returns whether a report was sent. Without a saved record nothing can guard the
    // report, so nothing is sent; without a reporter the flag is set as for a failed report.
    static bool once(Engine& engine, const myAchievements& ids, Achievement which);
    // Sends the report alone, for a caller that set the flag itself in the batch write that
    // earned the achievement (the race result); logs the success the same way.
    static bool send(Engine& engine, const myAchievements& ids, Achievement which);
};

} // namespace skid
