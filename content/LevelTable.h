#pragma once
// The level table as the designer writes it in assets/data/levels.json: per level its track
// (and whether it is ridden reversed), start and end nodes, rewards, checkpoint clock, star
// times, checkpoints, obstacles and three opponents. Loaded and checked against the tracks
// and the rider roster, so a level whose start or end node does not exist, a checkpoint race
// with no checkpoint or a star time above the start time is refused with the file, the JSON
// path and the reason.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/RiderRoster.h"
#include "content/TrackData.h"
#include "platform/core/LoadResult.h"
#include "race/LevelRecord.h"

namespace skid {

struct LevelOpponent {
    std::string rider;       // a rider of riders.json: name and steering
    int difficultyRow = 0;   // row of the roster's difficulty table, by its name in the file
};

struct LevelData {
    LevelRecord record;      // the race's row; its scene objects are set when the scene is built
    std::string track;       // track file name without ".json"
    std::vector<int> checkpoints;       // node indices in riding order
    bool ownObstacles = false;          // the level lists its obstacles (else the track's)
    std::vector<TrackProp> obstacles;
    std::vector<LevelOpponent> opponents;

    bool reversed() const { return record.reversed(); }
    RaceKind kind(int index) const { return raceKindOf(index); }
};

struct LevelTable {
    static constexpr int kOpponents = 3;  // the HUD and the result are laid out for three
    std::vector<LevelData> levels;

    // `tracks` by file name without ".json"; `roster` gives the riders and difficulty rows.
    static LoadResult<LevelTable> parse(const nlohmann::json& doc, const std::string& file,
                                        const std::map<std::string, TrackData>& tracks, const RiderRoster& roster);
    static LoadResult<LevelTable> loadFile(const std::string& path, const std::map<std::string, TrackData>& tracks,
                                           const RiderRoster& roster);
    // The track with this level's checkpoints, obstacles and start and end, ready to build.
    static TrackData trackFor(const LevelData& level, const TrackData& track);
};

} // namespace skid
