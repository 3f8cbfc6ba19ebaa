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
    if (mm && mm->raceOver()) sinceResult_ += engine().time().unscaledDelta;
}

std::vector<RiderStatus> RaceStatus::riders() const {
    std::vector<RiderStatus> out;
    const playerPosition* player = engine().findFirst<playerPosition>();
    if (player && player->progress()) {
        const PathProgress& p = *player->progress();
        out.push_back({player->gameObject().name(), true, p.nextNode(), p.finished(), p.resets()});
    }
    for (const AI_Movement* ai : engine().findAll<AI_Movement>()) {
        if (player && &ai->gameObject() == &player->gameObject()) continue;
        out.push_back({ai->gameObject().name(), false, ai->currentIndex(), ai->completedRace(),
                       ai->progress ? ai->progress->resets() : 0});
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
    return mm && mm->raceOver() && sinceResult_ >= settleSeconds;
}

} // namespace skid
