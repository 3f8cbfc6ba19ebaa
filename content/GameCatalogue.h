#pragma once
// What there is to ride, numbered as the data numbers it: the tracks (and whether each serves
// a reversed race) and the bikes in the order of their folders' index.json (DataIndex.h), and
// the levels of the level table. The command line checks its numbers against it and `--list`
// prints it.
#include <string>
#include <vector>

#include "content/DataIndex.h"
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

    // One line for each file of a numbered folder that its index does not list.
    void logStrays(Log& log) const;

    std::vector<Track> tracks;
    std::vector<Bike> bikes;
    int levels = 0;  // numbered 0 ... levels - 1

private:
    std::vector<DataIndex> indexes_;
};

} // namespace skid
