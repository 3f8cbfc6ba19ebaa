#include "race/playerPosition.h"

#include <string>

#include "ai/AI_Path.h"
#include "ai/ClearSpot.h"
#include "ai/PathProgress.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "progress/Player_Bonuses.h"
#include "race/GridSlot.h"
#include "race/Menu_Manager.h"
#include "race/RaceClockText.h"
#include "race/Rank_Manager.h"
#include "vehicle/BikeControl.h"

namespace skid {

namespace {

constexpr float kResetLift = 1.0f;  // m above the node a reset bike stands

void showWhen(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

} // namespace

void playerPosition::onCreated() {
    progress_ = gameObject().getComponent<PathProgress>();
    if (!progress_) progress_ = &gameObject().addComponent<PathProgress>();
}

void playerPosition::resolveCompanions() {
    if (!mm) mm = Menu_Manager::instance;
    playerBC = gameObject().getComponent<BikeControl>();
    if (!myPB) myPB = gameObject().getComponent<Player_Bonuses>();
    if (mm && !rm) rm = mm->gameObject().getComponent<Rank_Manager>();
}

void playerPosition::onStart() {
    resolveCompanions();
    InitializeValues();
}

bool playerPosition::raceOver() const { return mm && mm->raceOver(); }

void playerPosition::InitializeValues() {
    if (!mm) {
        log("<b>No object</b>");
        mm = Menu_Manager::instance;
    }
    if (!progress_) onCreated();
    progress_->begin(referencePath, startIndex, endIndex);
    currentIndex = progress_->nextNode();
    reverseRace = progress_->reversed();
    if (mm) {
        showWhen(mm->ReverseDirectional, reverseRace);
        showWhen(mm->ReverseDirectionaPole, reverseRace);
        showWhen(mm->NormalDirctional, !reverseRace);
        showWhen(mm->NormalDirectionPole, !reverseRace);
    }
    if (referencePath && !referencePath->nodes.empty()) {
        const int start = progress_->startIndex();
        place(referencePath->nodes[static_cast<size_t>(start)]->transform().position(), start);
    }
    // Placed on the node itself, the bike would stand in the road: its grid slot sets it
    // down on its wheels beside the node, as at the scene's first frame.
    if (auto* slot = gameObject().getComponent<GridSlot>()) slot->place();
    lastTop = transform().position().y;
}

void playerPosition::place(const Vec3& at, int node) {
    Vec3 ahead = progress_->headingAt(node);
    ahead.y = 0.0f;
    // A path of one node has no direction: keep the bike's own.
    if (glm::length(ahead) > 1e-4f) transform().setPositionAndRotation(at, lookRotation(glm::normalize(ahead)));
    else transform().setPosition(at);
}

void playerPosition::update() {
    if (raceOver()) return;
    if (progress_ && progress_->finished()) {
        if (!completedRace && cpAS) cpAS->play();
        CompleteRace();
    } else {
        completedRace = false;
    }
    ResetOnFalling();
}

void playerPosition::onTriggerEnter(Collider& other) {
    if (raceOver()) return;
    const GameObject& o = other.gameObject();
    if (o.compareTag("Player_Path") && !completedRace) {
        // A node trigger without a decimal index after its prefix is a scene fault: the
        // contact is ignored whole.
        if (!AI_Path::indexFromName(o.name())) return;
        passNode(o);
    }
    if (o.compareTag("Player_CP")) passCheckpoint(other);
    if (o.compareTag("FinCheckpoint") && onFinishPosition == 0 && rm) onFinishPosition = rm->lastPlayerRank;
}

void playerPosition::passNode(const GameObject& node) {
    if (progress_) {
        progress_->reach(*AI_Path::indexFromName(node.name()));
        currentIndex = progress_->nextNode();
    }
    lastTop = transform().position().y;
}

void playerPosition::passCheckpoint(Collider& checkpoint) {
    // Only a checkpoint race's clock takes time, and each checkpoint counts once, however
    // many of the bike's boxes enter it.
    if (!mm || !mm->checkPointRace || !counted_.insert(&checkpoint).second) return;
    if (cpAS) cpAS->play();
    const float extra = mm->currentLevel() ? mm->currentLevel()->timePerCP : 0.0f;
    if (rm) rm->passedTime += extra;
    const std::string text = "+" + RaceClockText::decimalText(extra) + "s";
    if (myPB) myPB->ShowCPText(text);
    else mm->showCheckpointMessage(text);
    ++mm->checkPointsPassed;
    checkpoint.setEnabled(false);
}

void playerPosition::ResetOnFalling() {
    const float y = transform().position().y;
    if (!(y - lastTop < -fallHieght)) return;
    log("Resetted the player due to hieght falling, lastY = " + RaceClockText::decimalText(lastTop) +
        " currentY = " + RaceClockText::decimalText(y));
    putBack();
}

void playerPosition::ForcedResetPosition() { putBack(); }

void playerPosition::putBack() {
    if (!progress_ || !referencePath || referencePath->nodes.empty()) return;
    gameObject().setActive(false);
    // The last node passed (the start node before any), on the path whatever the direction:
    // a fall before node 0 of a race from node 0 stays on node 0.
    const int node = progress_->resetNode();
    const Vec3 onNode = referencePath->nodes[static_cast<size_t>(node)]->transform().position() + Vec3(0.0f, kResetLift, 0.0f);
    place(ClearSpot::near(engine(), gameObject(), onNode, progress_->headingAt(node)), node);
    lastTop = transform().position().y;
    progress_->countReset();
    gameObject().setActive(true);
}

void playerPosition::CompleteRace() {
    if (completedRace) return;
    if (playerBC) playerBC->activeControl = false;
    if (mm) mm->playerStopped();
    if (timedOut) {
        engine().setTimeScale(0.0f);
        if (mm) mm->EnableRewardedScreen(true);
    } else if (mm) {
        mm->ShowGameOverScreen();
    }
    completedRace = true;
}

void playerPosition::RewardedEndRace() {
    completedRace = false;
    timedOut = false;
    CompleteRace();
}

} // namespace skid
