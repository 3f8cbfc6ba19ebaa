#pragma once
// One row of the level table (`Menu_Manager::levels`): where the race starts and ends on the
// track's node path, its obstacles and opponents, what it pays and, for a checkpoint race,
// its clock. Designer data; the race code only reads it.
//
// The race kind follows from the level's index alone: even = sprint (finish at least 3rd of
// the 4 riders), odd = checkpoint (reach the end before the clock runs out).
#include <cstdint>
#include <string>
#include <vector>

namespace skid {

class GameObject;

struct LevelRecord {
    std::string name;
    int32_t startPoint = 0;      // node index where the race starts
    int32_t endPoint = 0;        // node index where it ends; below startPoint = reversed race
    GameObject* obstacles = nullptr;  // this level's own obstacle group, active only in its race
    std::vector<GameObject*> opponents;  // computer riders, each with an AI_Movement
    int32_t reward3 = 0;         // coins for one star (3rd place)
    int32_t reward2 = 0;         // two stars (2nd place)
    int32_t reward1 = 0;         // three stars (1st place): the best reward
    float startTime = 0.0f;      // s on the checkpoint clock at "GO!" (it counts down)
    float timePerCP = 0.0f;      // s added for each checkpoint ridden through
    int32_t TotalCheckpoint = 0; // shown as the HUD counter's denominator
    float stars3Time = 0.0f;     // s that must be left for three stars
    float stars2Time = 0.0f;     // s that must be left for two stars

    bool reversed() const { return endPoint < startPoint; }
};

enum class RaceKind { Sprint, Checkpoint };

inline RaceKind raceKindOf(int levelIndex) { return levelIndex % 2 != 0 ? RaceKind::Checkpoint : RaceKind::Sprint; }
inline const char* raceKindName(RaceKind k) { return k == RaceKind::Checkpoint ? "checkpoint" : "sprint"; }

} // namespace skid
