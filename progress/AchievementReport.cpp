/*
 * Reports an achievement as complete, guarded by a flag in the saved preferences: once tests and
 * sets the flag, then hands over to send, which doesn't look at it.
 */
#include "progress/AchievementReport.h"

#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/AchievementReporter.h"

namespace skid {

namespace {
constexpr double kComplete = 100.0;
} // namespace

bool AchievementReport::once(Engine& engine, const myAchievements& ids, Achievement which) {
    PrefsStore* prefs = engine.system<PrefsStore>();
    if (!prefs) return false;
    const myAchievements::Entry& entry = myAchievements::entry(which);
    if (prefs->readInt(entry.flagKey) != 0) return false;
    // Written before sending, since the answer arrives through a callback and another call before
    // then must already read 1.
    prefs->writeInt(entry.flagKey, 1);
    return send(engine, ids, which);
}

bool AchievementReport::send(Engine& engine, const myAchievements& ids, Achievement which) {
    const myAchievements::Entry& entry = myAchievements::entry(which);
    AchievementReporter* reporter = engine.system<AchievementReporter>();
    if (!reporter) return false;
    Log* log = &engine.log();  // the engine outlives its reporter and every answer it gives
    const std::string title(entry.title);
    // The callback holds copies of the log pointer and title, so it doesn't depend on this call's
    // locals.
    reporter->reportProgress(ids.id(which), kComplete, [log, title](bool success) {
        if (success) log->info("Completed Achievement " + title);
    });
    return true;
}

} // namespace skid
