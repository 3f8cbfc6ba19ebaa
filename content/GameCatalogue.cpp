#include "content/GameCatalogue.h"

#include "content/RideSetup.h"
#include "content/TrackLoader.h"
#include "vehicle/BikeDescription.h"

namespace skid {

namespace {

constexpr int kLevels = 10;

} // namespace

LoadResult<int> GameCatalogue::levelCount(const std::string&) { return kLevels; }

LoadResult<GameCatalogue> GameCatalogue::load(const std::string& assetsDir) {
    GameCatalogue c;
    LoadResult<DataIndex> trackIndex = DataIndex::load(RideSetup::tracksFolder(assetsDir));
    if (!trackIndex.ok()) return trackIndex.error();
    for (int n = 0; n < trackIndex.value().count(); ++n) {
        LoadResult<TrackData> track = TrackLoader::loadFile(trackIndex.value().path(n));
        if (!track.ok()) return track.error();
        c.tracks.push_back({track.value().file, track.value().name, track.value().reversible});
    }
    LoadResult<DataIndex> bikeIndex = DataIndex::load(RideSetup::bikesFolder(assetsDir));
    if (!bikeIndex.ok()) return bikeIndex.error();
    for (int n = 0; n < bikeIndex.value().count(); ++n) {
        LoadResult<BikeDescription> bike = loadBikeDescription(bikeIndex.value().path(n));
        if (!bike.ok()) return bike.error();
        c.bikes.push_back({bikeIndex.value().path(n), bike.value().name});
    }
    LoadResult<int> levels = levelCount(assetsDir);
    if (!levels.ok()) return levels.error();
    c.levels = levels.value();
    c.indexes_ = {std::move(trackIndex.value()), std::move(bikeIndex.value())};
    return c;
}

void GameCatalogue::logStrays(Log& log) const {
    for (const DataIndex& index : indexes_) index.logStrays(log);
}

} // namespace skid
