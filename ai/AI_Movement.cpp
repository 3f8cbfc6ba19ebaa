/*
 * Drives one computer rider's bike from node to node and puts it back on the path when it is stuck
 * or at the wrong height. Each frame builds the throttle command in speed: the steering limit sets
 * it, then crawl recovery, zones and a reset may overwrite it, and the bike gets the result once,
 * at the end. PathProgress holds the place on the path; the code here reports nodes to it and
 * reads back the target. onStart has to run first, as update needs the progress and bike it finds.
 */
#include "ai/AI_Movement.h"

#include <charconv>
#include <cmath>
#include <string>

#include "ai/AI_Bike_Settings.h"
#include "ai/AI_Path.h"
#include "ai/ClearSpot.h"
#include "ai/Node_Speed_Info.h"
#include "ai/PathProgress.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "vehicle/BikeControl.h"

namespace skid {

namespace {

// A float as default decimal text: the shortest form that reads back the same ("2", "1.5").
std::string decimalText(float v) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

const Vec3 kUp(0.0f, 1.0f, 0.0f);

} // namespace

GameObject* AI_Movement::node(int index) const {
    if (!myPath || index < 0 || index >= static_cast<int>(myPath->nodes.size())) return nullptr;
    return myPath->nodes[static_cast<size_t>(index)];
}

int32_t AI_Movement::currentIndex() const { return progress ? progress->nextNode() : startIndex; }

bool AI_Movement::reverseRace() const {
    return progress ? progress->reversed() : PathProgress::directionOf(startIndex, endIndex) < 0;
}

bool AI_Movement::completedRace() const { return progress && progress->finished(); }

// A missing node leaves the rider where it stands. With a missing or identical face node the
// path's heading is used, and with a zero heading the rotation stays unchanged.
void AI_Movement::placeAt(int nodeIndex, int faceIndex) {
    GameObject* at = node(nodeIndex);
    if (!at) return;
    const Vec3 from = at->transform().position();
    transform().setPosition(from + kUp);
    GameObject* face = node(faceIndex);
    if (face && face != at) transform().lookAt(face->transform().position());
    else if (progress && progress->headingAt(nodeIndex) != Vec3(0.0f))
        transform().lookAt(from + kUp + progress->headingAt(nodeIndex));
}

void AI_Movement::onStart() {
    progress = gameObject().getComponent<PathProgress>();
    if (!progress) progress = &gameObject().addComponent<PathProgress>();
    progress->begin(myPath, startIndex, endIndex);
    placeAt(progress->startIndex(), progress->startIndex() + progress->direction());
    myBC = gameObject().getComponent<BikeControl>();
    abs = gameObject().getComponent<AI_Bike_Settings>();
    applyDifficulty();
}

// Must run once per bike: the multipliers change the bike's own settings, so a second call would
// turn a factor of 1.2 into 1.44. maxAllowedSpeed is read after the scaling, so a limit of 100
// gives 120.
void AI_Movement::applyDifficulty() {
    if (!abs || !myBC || Skill < 1 || Skill > static_cast<int>(abs->difficultyLevels.size())) return;
    const auto& row = abs->difficultyLevels[static_cast<size_t>(Skill - 1)];
    waitTime = row.waitTime;
    nodeFollowDistance = row.nodeFollowDistance;
    auto& bike = myBC->bikeSetting;
    bike.LimitForwardSpeed *= row.maxSpeedMultiplier;
    bike.bikePower *= row.enginePowerMultiplier;
    bike.stiffness *= row.tyresStiffnessMultiplier;
    maxAllowedSpeed = bike.LimitForwardSpeed;
    timer = waitTime;
}

void AI_Movement::update() {
    if (!startRacing || !myBC || !progress) return;
    // Finished: nothing more is written into the bike.
    if (progress->finished()) return;
    // Runs before the steering, so the limit is judged by the steer value of an earlier frame.
    ManageSpeed();
    curTarget = node(progress->targetNode());
    // Crawl recovery: a rider this slow always opens the throttle, whatever a zone said.
    if (myBC->speed <= maxAllowedSpeed * 0.1f) {
        speed = 1.0f;
        forcedDecrease = false;
        forcedIncrease = false;
    }
    if (curTarget) followTarget();
    runCrawlTimer();
    if (requireReseting()) ResetPosition();
    myBC->accel = speed;
}

// Steering is the sideways share of the distance in the rider's own axes: a node at (3, 0, 4)
// gives 3 / 5 = 0.6. With nodeFollowDistance at 0 or more, standing exactly on the node counts as
// reached and avoids a division by zero. A node behind at maxLeavableDist or farther changes
// neither steering nor progress.
void AI_Movement::followTarget() {
    const Vec3 target = curTarget->transform().position();
    const Vec3 local = transform().inverseTransformPoint(target);
    const float d = glm::length(target - transform().position());
    if (std::isnan(local.z)) return;
    if (local.z >= 0.0f) {
        if (d > nodeFollowDistance) myBC->steer = local.x / glm::length(local);
        else reachTarget();
    } else if (d < maxLeavableDist) {
        passBehind();
    }
}

// A name without a readable number leaves the progress alone, so the node stays the target.
void AI_Movement::reachTarget() {
    if (enablePositionLogging) log("Reached point " + curTarget->name());
    applyZone(*curTarget, false);
    // The node passed comes from the node's own name, as the path's designer numbered it.
    if (const auto n = AI_Path::indexFromName(curTarget->name())) progress->reach(*n);
}

// Reports the index held by the progress, so a node passed wide counts whatever its name is.
void AI_Movement::passBehind() {
    if (curTarget->getComponent<Node_Speed_Info>()) applyZone(*curTarget, reverseRace());
    else speed = 0.0f;
    if (enablePositionLogging) log("Reached point " + curTarget->name());
    progress->reach(progress->targetNode());
}

// Each effect clears the opposite flag. A boost has no timer: forcedIncrease stays until a brake
// zone or the crawl recovery clears it.
void AI_Movement::applyZone(GameObject& zoneNode, bool alwaysLog) {
    const auto* zone = zoneNode.getComponent<Node_Speed_Info>();
    if (!zone) return;
    const bool logIt = alwaysLog || enablePositionLogging;
    const auto effect = Node_Speed_Info::effectOf(zone->operation, reverseRace());
    if (effect == Node_Speed_Info::Effect::Boost && useSpeedUp) {
        speed = 1.0f;
        forcedIncrease = true;
        forcedDecrease = false;
        if (logIt) log("Speed Boosted!");
    } else if (effect == Node_Speed_Info::Effect::Brake && useSpeedDown) {
        forcedDecrease = true;
        forcedIncrease = false;
        if (logIt) log("Break applied for " + decimalText(zone->breakTime) + "s");
        startSequence(RemoveNodeDecreaseEffect(zone->breakTime));
        speed = -1.0f;
    }
}

void AI_Movement::runCrawlTimer() {
    if (myBC->speed <= 5.0f) timer -= engine().time().deltaTime();
    else timer = waitTime;
    if (timer <= 0.0f) {
        timer = 0.0f;
        ResetPosition();
    }
}

// A forced brake wins over the table. Otherwise, with maxAllowedSpeed 100 and a factor of 0.6, the
// rider brakes from 60 upwards and opens the throttle below. A boost skips that limit; without a
// factor the last command stands.
void AI_Movement::ManageSpeed() {
    if (forcedDecrease) {
        speed = -1.0f;
        return;
    }
    if (!abs || !myBC) return;
    const auto factor = abs->steeringFactor(myBC->steer);
    if (!factor) return;
    speed = (myBC->speed >= maxAllowedSpeed * *factor && !forcedIncrease) ? -1.0f : 1.0f;
}

bool AI_Movement::requireReseting() const {
    if (!curTarget) return false;
    return std::fabs(transform().position().y - curTarget->transform().position().y) >= fallDistance;
}

void AI_Movement::ResetPosition() {
    log("We resetted AI coz it was stuck at a point too long!");
    if (!progress) return;
    // A reset at index 5 stores 5; a second one still at 5 reports the target as reached, so the
    // rider moves on.
    if (currentIndex() == lastCurrentIndex) {
        log("Had to increase the current index coz AI was getting spawned again and again at the same point");
        progress->reach(progress->targetNode());
    } else {
        lastCurrentIndex = currentIndex();
    }
    progress->countReset();
    gameObject().setActive(false);
    // Comes before the ClearSpot search, which starts from the position and forward direction set
    // here.
    placeAt(progress->resetNode(), progress->targetNode());
    transform().setPosition(ClearSpot::near(engine(), gameObject(), transform().position(), transform().forward()));
    speed = 1.0f;
    gameObject().setActive(true);
    if (timer <= 0.0f) timer = waitTime;
}

Task AI_Movement::RemoveNodeDecreaseEffect(float brakeTime) {
    co_await wait(brakeTime);
    forcedDecrease = false;
}

} // namespace skid
