/*
 * Reports a running race from what its components already hold. The per-frame update keeps just
 * two things, the level time at which the race began and the real time since its result; names,
 * progress, places and times are gathered anew on each query.
 */
#include "race/RaceStatus.h"

#include "ai/AI_Movement.h"
#include "ai/PathProgress.h"
#include "platform/core/Engine.h"
#include "race/Menu_Manager.h"
#include "race/Rank_Manager.h"
#include "race/playerPosition.h"

namespace skid {

void RaceStatus::update() {
    const Menu_Manager* mm = Menu_Manager::instance;
    if (!mm) return;
    if (mm->hasBegun && !goTime_) goTime_ = engine().time().timeSinceLevelLoad();
    // Unscaled, so that slow motion does not stretch the wait.
    if (mm->raceOver()) sinceResult_ += engine().time().unscaledDelta;
}

std::vector<RiderStatus> RaceStatus::riders() const {
    std::vector<RiderStatus> out;
    // Runs parallel to the output list: each rider pushed there needs its entry here, null
    // included.
    std::vector<const PathProgress*> progress;
    const playerPosition* player = engine().findFirst<playerPosition>();
    if (player && player->progress()) {
        const PathProgress& p = *player->progress();
        out.push_back({player->gameObject().name(), true, p.nextNode(), p.finished(), p.resets()});
        progress.push_back(&p);
    }
    for (const AI_Movement* ai : engine().findAll<AI_Movement>()) {
        // The player's own autopilot is no separate rider.
        if (player && &ai->gameObject() == &player->gameObject()) continue;
        out.push_back({ai->gameObject().name(), false, ai->currentIndex(), ai->completedRace(),
                       ai->progress ? ai->progress->resets() : 0});
        progress.push_back(ai->progress);
    }
    // Finishing order and times from "GO!", for the riders home.
    for (size_t i = 0; i < out.size(); ++i) {
        const auto at = progress[i] ? progress[i]->finishTime() : std::nullopt;
        if (!at || !goTime_) continue;
        out[i].raceTime = *at - *goTime_;
        out[i].place = 1;
        for (size_t j = 0; j < out.size(); ++j) {
            const auto other = progress[j] ? progress[j]->finishTime() : std::nullopt;
            // Equal times go to the rider listed first: finishes at 30, 28 and 30 give places 2, 1
            // and 3.
            if (j != i && other && (*other < *at || (*other == *at && j < i))) ++out[i].place;
        }
    }
    return out;
}

std::optional<double> RaceStatus::playerRaceTime() const {
    const Menu_Manager* mm = Menu_Manager::instance;
    if (!mm || !mm->raceOver()) return std::nullopt;
    return mm->recordedTime();
}

bool RaceStatus::allFinished() const {
    const Menu_Manager* mm = Menu_Manager::instance;
    // Riders still on the track are not waited for.
    return mm && mm->raceOver() && sinceResult_ >= settleSeconds;
}

} // namespace skid
