#pragma once
// A computer rider: once per rendered frame it picks its target node on its path, steers
// towards it, chooses full throttle, coast or full brake from its steering-dependent speed
// limit and the speed zones it passes, and writes those commands into its bike. A rider that
// crawls too long, or ends up too far above or below its target node, is put back on the
// path. Its difficulty row scales the bike once, when it first runs.
//
// How far it has come lives in the PathProgress on its object, with the same meaning as the
// player's in both directions: currentIndex() is the next node to reach, which is also the
// target; it has finished once it has reached the end node; a reset puts it on the last node
// it passed, facing its target. Every node it looks up lies on the path.
//
// Units: positions and distances in metres; the bike's speed value and forward speed limit
// in bike speed units (|v| * 2.7); times in seconds of game time.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace skid {

class AI_Bike_Settings;
class AI_Path;
class BikeControl;
class GameObject;
class Node_Speed_Info;
class PathProgress;

class AI_Movement : public Component {
public:
    // ---- Fields (the order is kept stable: scene data and tools refer to it)
    BikeControl* myBC = nullptr;       // first run: the bike on the same object
    AI_Path* myPath = nullptr;         // designer
    float nodeFollowDistance = 0.1f;   // m; first run, from the difficulty row
    float maxLeavableDist = 10.0f;     // m; a node behind nearer than this counts as passed
    GameObject* curTarget = nullptr;
    float speed = 0.1f;                // throttle command being built: 1, 0 or -1
    float maxAllowedSpeed = 0.0f;      // bike speed units; first run, after the difficulty scaling
    float fallDistance = 0.0f;         // m; designer, must be above 0
    float waitTime = 0.0f;             // s; first run, from the difficulty row
    float timer = 0.0f;                // s of crawling left
    bool forcedDecrease = false;
    bool forcedIncrease = false;
    int32_t Skill = 1;                 // designer: row Skill - 1 of the difficulty table
    int32_t startIndex = 0;            // set by the race
    int32_t endIndex = 0;              // set by the race
    bool useSpeedUp = true;
    bool useSpeedDown = true;
    AI_Bike_Settings* abs = nullptr;   // first run: the difficulty table on the same object
    bool startRacing = true;           // set by the race: drives only while true
    bool enablePositionLogging = false;
    int32_t lastCurrentIndex = 0;      // currentIndex() at the previous reset
    PathProgress* progress = nullptr;  // first run: the progress on the same object (added if missing)

    // The next node to reach, which the standings compare; the start node before the first run.
    int32_t currentIndex() const;
    // The race runs towards lower node indices (endIndex < startIndex).
    bool reverseRace() const;
    // The rider has reached the end node.
    bool completedRace() const;

    // Sets `speed` from the forced states and the steering table.
    void ManageSpeed();
    // True when the rider is at least fallDistance above or below its target node.
    bool requireReseting() const;
    // Puts the rider back onto the path, before its target and facing it.
    void ResetPosition();
    // Waits brakeTime seconds of game time, then clears forcedDecrease.
    Task RemoveNodeDecreaseEffect(float brakeTime);

protected:
    void onStart() override;
    void update() override;

private:
    GameObject* node(int index) const;  // nullptr outside the path
    // 1 m above node `nodeIndex`, facing node `faceIndex`, or along the path where that is
    // the same node.
    void placeAt(int nodeIndex, int faceIndex);
    void applyDifficulty();
    void followTarget();
    void reachTarget();
    void passBehind();
    void applyZone(GameObject& zoneNode, bool alwaysLog);
    void runCrawlTimer();
};

} // namespace skid
