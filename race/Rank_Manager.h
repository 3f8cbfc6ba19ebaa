#pragma once
// Standings and the race clock, beside Menu_Manager. From "GO!" it runs the clock (time
// elapsed in a sprint race, time left in a checkpoint race), shows the HUD's position or
// checkpoint line and the clock, ranks the player among the riders of a sprint race and
// slides one knob per rider along the progress bar. It ends a checkpoint race whose clock
// runs out: the first time with the extra-time offer, the second time for good.
//
// Standing: 1 + the riders level with or beyond the player in the race direction. Riders
// compare the next node they have to reach; at the same node the one further along the
// path is ahead, and a dead heat counts the other rider ahead.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace skid {

class AI_Movement;
class GameObject;
class PathProgress;
class UiText;
class playerPosition;

class Rank_Manager : public Component {
public:
    std::vector<AI_Movement*> allAI;   // the computer riders present at "GO!"
    playerPosition* ourPlayer = nullptr;
    UiText* playerPositionText = nullptr;
    int32_t lastPlayerRank = 1;
    int32_t noOfOpp = 0;               // riders including the player
    bool isRaceReversed = false;
    GameObject* playerPosKnob = nullptr;
    std::vector<GameObject*> enemyKnobs;  // one per computer rider, in the order of allAI
    float startY = 0.0f;               // local heights of the progress bar's ends
    float endY = 0.0f;
    int32_t startPos = 0;
    int32_t endPos = 0;
    UiText* playTimeText = nullptr;
    float passedTime = 0.0f;           // the race clock, s
    bool startCountingTime = false;
    bool checkPointRace = false;
    bool timedDoneOnce = false;

    void InitializeScoreboard();
    void StartTimer(bool flag) { startCountingTime = flag; }
    void IncreaseCPTime(float time) { passedTime += time; }
    void RewardedRescue();

    // Where a rider stands in the race, for the standing rule.
    struct Place {
        int nextNode = 0;
        float along = 0.0f;  // m along the path from the start node
    };
    static int standing(const Place& player, const std::vector<Place>& riders, bool reversed);
    // Fraction of the race from the start node to `index`, 0 ... 1 (the bar's knobs never
    // leave the bar).
    static float progressOf(int index, int startPos, int endPos);

protected:
    void onStart() override;
    void update() override;

private:
    void runClock(float dt);
    void showClock();
    void showLine();
    void moveKnobs();
    Place placeOf(const AI_Movement& rider) const;
    Place playerPlace() const;
    void setKnob(GameObject* knob, int index) const;

    float lastFailedClock_ = -1.0f;  // the clock text that could not be built was logged once
    bool anyClockFailureLogged_ = false;
};

} // namespace skid
