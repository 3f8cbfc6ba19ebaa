#include "platform/services/ScriptedAchievements.h"

#include <algorithm>

namespace skid {

void ScriptedAchievements::reportProgress(const std::string& id, double progress, Done done) {
    reports_.push_back({id, progress});
    waiting_.push_back({std::move(done), succeed});
}

void ScriptedAchievements::beginFrame(Engine&, float) {
    if (!holdAnswers) deliver();
}

void ScriptedAchievements::deliver() {
    // A callback may report again: answer only what was waiting when we started.
    std::deque<Waiting> now;
    now.swap(waiting_);
    for (Waiting& w : now)
        if (w.done) w.done(w.success);
}

int ScriptedAchievements::count(const std::string& id) const {
    return static_cast<int>(std::count_if(reports_.begin(), reports_.end(), [&](const Report& r) { return r.id == id; }));
}

} // namespace skid
