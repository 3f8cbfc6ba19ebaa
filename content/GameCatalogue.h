#pragma once
// The game's ride data, read and checked as one: the tracks (and whether each serves a
// reversed race) and the bikes, numbered by their folders' index.json (DataIndex.h), the
// rider roster, and the level table that names the tracks and riders. The command line checks
// its numbers against it, `--list` prints it and the race scene builds from it.
#include <map>
#include <string>
#include <vector>

#include "content/DataIndex.h"
#include "content/LevelTable.h"
#include "content/RiderRoster.h"
#include "content/TrackData.h"
#include "platform/core/LoadResult.h"

namespace skid {

class Log;
class SurfaceTable;

class GameCatalogue {
public:
    struct Track {
        std::string file;
        std::string name;
        bool reversible = false;
    };
    struct Bike {
        std::string file;
        std::string name;
    };

    // Reads both indexes, every file they list (checked against the surface table, when
    // given), the rider roster and the level table: a refused file refuses the catalogue, so
    // broken data stops the game before anything is built.
    static LoadResult<GameCatalogue> load(const std::string& assetsDir, const SurfaceTable* surfaces);

    // Levels are numbered 0 ... levelCount() - 1, in the order of the level table.
    int levelCount() const { return static_cast<int>(levels.levels.size()); }
    // One line for each file of a numbered folder that its index does not list.
    void logStrays(Log& log) const;

    std::vector<Track> tracks;                    // in the order of their index
    std::map<std::string, TrackData> trackNamed;  // by file name without ".json", as levels name them
    std::vector<Bike> bikes;                      // in the order of their index
    RiderRoster roster;
    LevelTable levels;

private:
    std::vector<DataIndex> indexes_;
};

} // namespace skid
