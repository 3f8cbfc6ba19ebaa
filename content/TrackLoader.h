#pragma once
// Reads and validates a track file. Every refusal names the file, the field as a JSON path
// and the reason: too few points, a road that crosses itself where no bridge is meant, a
// zone or checkpoint on a node the path does not have, a start equal to the end, a number
// outside its range (TrackLimits.h) or a file that is not JSON. Surface names are checked
// against the game's SurfaceTable.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/LoadResult.h"
#include "content/TrackData.h"

namespace skid {

class JsonReader;

class TrackLoader {
public:
    // Fewer points cannot make a curve with a meaningful start and end tangent.
    static constexpr int kMinPoints = 4;
    // Two crossing roads must be at least this far apart in height, m.
    static constexpr float kBridgeClearance = 4.0f;

    static LoadResult<TrackData> loadFile(const std::string& path);
    static LoadResult<TrackData> parseText(const std::string& text, const std::string& file);
    static LoadResult<TrackData> parse(const nlohmann::json& doc, const std::string& file);

    // Zone kind names in value order (index = Node_Speed_Info::typeOfSpeed value).
    static const std::vector<std::string>& zoneKindNames();
    // How many path nodes the track's centre line gets.
    static int nodeCount(const TrackData& track);
    // Metres of centre line.
    static float length(const TrackData& track);
    // Both from one centre line: each takes a resampling of the whole road.
    struct Measure {
        float length = 0.0f;
        int nodes = 0;
    };
    static Measure measure(const TrackData& track);
    // A list of props (scenery or obstacles) under `key` of `doc`, placed along a road of
    // `length` m: also read by the level table, whose levels bring their own obstacles.
    static void readProps(const JsonReader& doc, std::string_view key, std::vector<TrackProp>& out, float length);
};

} // namespace skid
