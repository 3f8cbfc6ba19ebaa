#include "race/Rank_Manager.h"

#include <algorithm>

#include "ai/AI_Movement.h"
#include "ai/PathProgress.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "race/Menu_Manager.h"
#include "race/RaceClockText.h"
#include "race/playerPosition.h"

namespace skid {

int Rank_Manager::standing(const Place& player, const std::vector<Place>& riders, bool reversed) {
    const int dir = reversed ? -1 : 1;
    int rank = 1;
    for (const Place& r : riders) {
        const int ahead = (r.nextNode - player.nextNode) * dir;
        if (ahead > 0 || (ahead == 0 && r.along >= player.along)) ++rank;
    }
    return rank;
}

float Rank_Manager::progressOf(int index, int from, int to) {
    if (from == to) return 0.0f;
    return clamp01(static_cast<float>(index - from) / static_cast<float>(to - from));
}

void Rank_Manager::onStart() {
    for (GameObject* k : enemyKnobs)
        if (k) k->setActive(false);
}

void Rank_Manager::InitializeScoreboard() {
    Menu_Manager* mm = Menu_Manager::instance;
    ourPlayer = engine().findFirst<playerPosition>();
    // The player's own autopilot drives with an AI_Movement too; it is not an opponent.
    allAI.clear();
    for (AI_Movement* ai : engine().findAll<AI_Movement>())
        if (!ourPlayer || &ai->gameObject() != &ourPlayer->gameObject()) allAI.push_back(ai);
    noOfOpp = static_cast<int>(allAI.size()) + 1;
    for (size_t i = 0; i < enemyKnobs.size(); ++i)
        if (enemyKnobs[i]) enemyKnobs[i]->setActive(i < allAI.size());
    lastPlayerRank = noOfOpp;
    checkPointRace = mm && mm->checkPointRace;
    const LevelRecord* level = mm ? mm->currentLevel() : nullptr;
    if (checkPointRace) {
        passedTime = level ? level->startTime : 0.0f;
        if (playerPositionText) playerPositionText->text = "Check Point: 0/" + std::to_string(mm->total_checkpoint);
    } else if (playerPositionText) {
        playerPositionText->text = "Position: " + std::to_string(noOfOpp);
    }
    startPos = level ? level->startPoint : 0;
    endPos = level ? level->endPoint : 0;
    startCountingTime = true;
    isRaceReversed = endPos < startPos;
}

void Rank_Manager::update() {
    if (startCountingTime) {
        runClock(engine().time().deltaTime());
        showClock();
    }
    showLine();
    if (startCountingTime) moveKnobs();
}

void Rank_Manager::runClock(float dt) {
    if (!checkPointRace) {
        passedTime += dt;
        return;
    }
    passedTime -= dt;
    if (passedTime > 0.0f || !ourPlayer) return;
    // Only the first expiry offers extra time; the completion is asked for again on every
    // frame the clock stays out, which the player's progress handles as one.
    if (!timedDoneOnce) ourPlayer->timedOut = true;
    timedDoneOnce = true;
    ourPlayer->CompleteRace();
}

void Rank_Manager::showClock() {
    if (!playTimeText) return;
    if (auto text = RaceClockText::hud(passedTime)) {
        playTimeText->text = *text;
        return;
    }
    // The clock keeps its last text; the clock stands still behind the extra-time offer, so
    // the same value is logged once, not every frame.
    if (anyClockFailureLogged_ && lastFailedClock_ == passedTime) return;
    anyClockFailureLogged_ = true;
    lastFailedClock_ = passedTime;
    log(RaceClockText::failure(passedTime));
}

void Rank_Manager::showLine() {
    Menu_Manager* mm = Menu_Manager::instance;
    if (!playerPositionText || !mm) return;
    if (checkPointRace) {
        playerPositionText->text =
            "Check Point :" + std::to_string(mm->checkPointsPassed) + "/" + std::to_string(mm->total_checkpoint);
        return;
    }
    if (!startCountingTime || !ourPlayer) return;
    std::vector<Place> riders;
    for (const AI_Movement* ai : allAI)
        if (ai && !ai->gameObject().destroyed()) riders.push_back(placeOf(*ai));
    lastPlayerRank = standing(playerPlace(), riders, isRaceReversed);
    playerPositionText->text = "Position: " + std::to_string(lastPlayerRank);
}

Rank_Manager::Place Rank_Manager::playerPlace() const {
    const PathProgress* p = ourPlayer ? ourPlayer->progress() : nullptr;
    if (!p) return {ourPlayer ? ourPlayer->currentIndex : 0, 0.0f};
    return {p->nextNode(), p->distanceAlong(ourPlayer->transform().position())};
}

Rank_Manager::Place Rank_Manager::placeOf(const AI_Movement& rider) const {
    // The driver keeps its record once it has run; the lookup is for one that has not yet.
    const PathProgress* p = rider.progress ? rider.progress : rider.gameObject().getComponent<PathProgress>();
    if (p)
        return {p->nextNode(), p->distanceAlong(rider.transform().position())};
    // A driver that has not run yet has no progress record; its index already means the
    // next node to reach, and the player's record measures how far it has come.
    const int next = rider.currentIndex();
    const PathProgress* mine = ourPlayer ? ourPlayer->progress() : nullptr;
    return {next, mine ? mine->distanceAlong(rider.transform().position()) : 0.0f};
}

void Rank_Manager::setKnob(GameObject* knob, int index) const {
    if (!knob) return;
    const float y = lerp(startY, endY, progressOf(index, startPos, endPos));
    // A widget is placed by its rectangle; anything else by its transform.
    if (auto* rect = knob->getComponent<UiRect>()) {
        rect->anchoredPosition.y = y;
        return;
    }
    Transform& t = knob->transform();
    t.setLocalPosition(Vec3(t.localPosition().x, y, 0.0f));
}

void Rank_Manager::moveKnobs() {
    for (size_t i = 0; i < allAI.size() && i < enemyKnobs.size(); ++i)
        if (allAI[i]) setKnob(enemyKnobs[i], placeOf(*allAI[i]).nextNode);
    setKnob(playerPosKnob, playerPlace().nextNode);
}

void Rank_Manager::RewardedRescue() {
    passedTime = 15.0f;
    if (ourPlayer) ourPlayer->timedOut = false;
}

} // namespace skid
