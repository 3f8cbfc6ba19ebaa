#pragma once
// Reads and validates a world file (see TrackWorld.h). Every number has a range and a refusal
// names the file, the JSON path and the reason. A track without a world file of its own gets
// the default world: green hills under a blue sky.
#include <string>

#include <nlohmann/json.hpp>

#include "content/TrackWorld.h"
#include "platform/core/LoadResult.h"

namespace skid {

class SurfaceTable;

class TrackWorldLoader {
public:
    // With `surfaces`, a tint for a surface the table lacks is refused.
    static LoadResult<TrackWorld> loadFile(const std::string& path, const SurfaceTable* surfaces = nullptr);
    static LoadResult<TrackWorld> parse(const nlohmann::json& doc, const std::string& file,
                                        const SurfaceTable* surfaces = nullptr);
    // The world file that belongs to a track file: data/tracks/x.json → data/worlds/x.json.
    static std::string pathFor(const std::string& trackFile);
    // The track's own world when it has a file, else the default world; a file that exists
    // but is refused is refused.
    static LoadResult<TrackWorld> forTrack(const std::string& trackFile, const SurfaceTable* surfaces = nullptr);
};

} // namespace skid
