/*
 * Loads the ride data in order of dependence: tracks, bikes, roster, then the levels, which are
 * checked against the tracks and the roster. The first refusal returns its error at once and drops
 * the half-built catalogue, so a caller gets a complete one or none. Both folder indexes are kept
 * afterwards so that logStrays can report unlisted files.
 */
#include "content/GameCatalogue.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "content/RideSetup.h"
#include "content/SurfaceTable.h"
#include "content/TrackLoader.h"
#include "platform/core/ParallelFor.h"
#include "vehicle/BikeDescription.h"

namespace skid {

LoadResult<GameCatalogue> GameCatalogue::load(const std::string& assetsDir, const SurfaceTable* surfaces) {
    GameCatalogue c;
    LoadResult<DataIndex> trackIndex = DataIndex::load(RideSetup::tracksFolder(assetsDir));
    if (!trackIndex.ok()) return trackIndex.error();
    // The tracks are read and checked side by side (each one's checks walk its whole road);
    // the first refused in the index's order is the one named, as when they were read in turn.
    std::vector<std::optional<LoadResult<TrackData>>> loaded(static_cast<size_t>(trackIndex.value().count()));
    // Safe side by side because the vector already has its full size and each call fills only its
    // own slot; the index is only read.
    parallelFor(loaded.size(), [&](size_t n) {
        loaded[n].emplace(TrackLoader::loadFile(trackIndex.value().path(static_cast<int>(n))));
    });
    for (int n = 0; n < trackIndex.value().count(); ++n) {
        LoadResult<TrackData>& track = *loaded[static_cast<size_t>(n)];
        if (!track.ok()) return track.error();
        // Without a surface table this check is skipped and the track is accepted as loaded.
        if (const std::optional<DataError> refused = surfaces ? surfaces->check(track.value()) : std::nullopt)
            return *refused;
        // Copies the file and name before the next line moves the track away; swapping the two
        // would list emptied strings.
        c.tracks.push_back({track.value().file, track.value().name, track.value().reversible});
        // "canyon_run.json" is stored under "canyon_run". The index refuses duplicates, so emplace
        // does not meet a taken key.
        c.trackNamed.emplace(std::filesystem::path(trackIndex.value().name(n)).stem().string(), std::move(track.value()));
    }
    LoadResult<DataIndex> bikeIndex = DataIndex::load(RideSetup::bikesFolder(assetsDir));
    if (!bikeIndex.ok()) return bikeIndex.error();
    for (int n = 0; n < bikeIndex.value().count(); ++n) {
        const std::string file = bikeIndex.value().path(n);
        LoadResult<BikeDescription> bike = loadBikeDescription(file);
        if (!bike.ok()) return bike.error();
        if (const auto refused = surfaces ? surfaces->check(bike.value().setting, file) : std::nullopt) return *refused;
        // Only the path and name are kept; the full description was read to check it and is
        // dropped here.
        c.bikes.push_back({file, bike.value().name});
    }
    LoadResult<RiderRoster> roster = RiderRoster::loadFile(RideSetup::rosterFile(assetsDir));
    if (!roster.ok()) return roster.error();
    c.roster = std::move(roster.value());
    // Needs trackNamed and the roster already filled, so this step must stay after both.
    LoadResult<LevelTable> levels = LevelTable::loadFile(RideSetup::levelsFile(assetsDir), c.trackNamed, c.roster);
    if (!levels.ok()) return levels.error();
    c.levels = std::move(levels.value());
    // Handed over last, since the loops above still read names and paths from them.
    c.indexes_ = {std::move(trackIndex.value()), std::move(bikeIndex.value())};
    return c;
}

void GameCatalogue::logStrays(Log& log) const {
    for (const DataIndex& index : indexes_) index.logStrays(log);
}

} // namespace skid
