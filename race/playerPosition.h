#pragma once
// The player's progress through the race, on the player's bike beside its BikeControl: node
// triggers move it on along the track's node path (through the bike's PathProgress), the
// finish is detected, checkpoints add time to the clock, the standing at the finish line is
// kept, and a bike that falls below the last node passed is put back on the track.
//
// currentIndex is the next node to reach, in both directions. The race is over once the end
// node itself has been reached. After the result is shown nothing here changes the race: a
// bike rolling on through a checkpoint or over the end node is no longer counted.
#include <cstdint>
#include <set>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace skid {

class AI_Path;
class AudioSource;
class BikeControl;
class Menu_Manager;
class PathProgress;
class Player_Bonuses;
class Rank_Manager;

class playerPosition : public Component {
public:
    AI_Path* referencePath = nullptr;  // the track's node path
    int32_t currentIndex = 0;          // next node to reach
    float lastTop = 0.0f;              // bike height when it last passed a node or was placed
    float fallHieght = 10.0f;          // m below lastTop before the bike is put back
    BikeControl* playerBC = nullptr;
    int32_t startIndex = 0;
    int32_t endIndex = 0;
    bool reverseRace = false;
    Menu_Manager* mm = nullptr;
    Rank_Manager* rm = nullptr;
    bool completedRace = false;  // completion handled; cleared on every frame the end does not hold
    bool timedOut = false;       // the checkpoint clock ran out, the first time
    int32_t onFinishPosition = 0;  // standing when the finish line was crossed; 0 until then
    Player_Bonuses* myPB = nullptr;
    AudioSource* cpAS = nullptr;   // checkpoint and finish sound

    // Places the bike at the start node, facing along the race, and sets the direction.
    void InitializeValues();
    void ResetOnFalling();
    void ForcedResetPosition();
    void CompleteRace();
    void RewardedEndRace();

    PathProgress* progress() const { return progress_; }
    // Checkpoints counted in this race.
    int checkpointsCounted() const { return static_cast<int>(counted_.size()); }

    void onTriggerEnter(Collider& other) override;

protected:
    void onCreated() override;
    void onStart() override;
    void update() override;

private:
    void resolveCompanions();
    bool raceOver() const;
    void passNode(const GameObject& node);
    void passCheckpoint(Collider& checkpoint);
    // Puts the bike 1 m above the last good node, facing along the race.
    void putBack();
    // The bike stands at `at` looking along the race from node `node`.
    void place(const Vec3& at, int node);

    PathProgress* progress_ = nullptr;
    std::set<const Collider*> counted_;  // checkpoints already counted (each box of the bike enters)
};

} // namespace skid
