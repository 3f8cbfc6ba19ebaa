/*
 * Turns a world file's JSON into a TrackWorld, one reader function per section, and refuses values
 * out of range or at odds with each other. A path goes from forTrack through pathFor to loadFile,
 * while JSON already in memory enters at parse; both ways meet in readWorld, so the same rules
 * hold for both. Each section reader starts from a default-built struct and passes a field's
 * present value as the fallback, so a file need only name what it changes. Within a section the
 * order of reads matters where a later value falls back on an earlier one or is compared with it.
 */
#include "content/TrackWorldLoader.h"

#include <algorithm>
#include <filesystem>

#include "content/GroundTextures.h"
#include "content/PropShapes.h"
#include "content/SurfaceTable.h"
#include "platform/core/JsonFile.h"

namespace skid {

namespace {

constexpr ValueRange kColour{0.0, 1.0};
constexpr ValueRange kElevation{5.0, 85.0, "degrees"};
constexpr ValueRange kAzimuth{-360.0, 360.0, "degrees"};
constexpr ValueRange kIntensity{0.0, 3.0};
// The two fog ranges overlap, so they can't keep the fog's end beyond its start: 300 and 200 are
// each in range. readSky compares the pair for that reason.
constexpr ValueRange kFogStart{0.0, 2000.0, "m"};
constexpr ValueRange kFogEnd{50.0, 2000.0, "m"};
constexpr ValueRange kShare{0.0, 1.0};
constexpr ValueRange kRiseFrom{0.0, 500.0, "m"};
constexpr ValueRange kRise{-30.0, 200.0, "m"};
constexpr ValueRange kRiseWidth{0.5, 1000.0, "m"};
constexpr ValueRange kHills{0.0, 150.0, "m"};
constexpr ValueRange kHillSize{20.0, 5000.0, "m"};
constexpr ValueRange kTerraces{0.0, 50.0};
constexpr ValueRange kReach{100.0, 3000.0, "m"};
constexpr ValueRange kTile{0.5, 100.0, "m"};
constexpr ValueRange kStrataHeight{0.5, 100.0, "m"};
constexpr ValueRange kOut{0.0, 3000.0, "m"};
constexpr ValueRange kWaterLevel{-30.0, 0.0, "m"};
constexpr ValueRange kEvery{0.5, 10000.0, "m"};
constexpr ValueRange kSize{0.05, 20.0};
constexpr size_t kMostColours = 16;
constexpr size_t kMostPropBands = 64;
constexpr size_t kMostTints = 32;

// An array of at most kMostColours colours.
std::vector<Vec3> colours(const JsonReader& r, std::string_view key) {
    std::vector<Vec3> out;
    if (!r.has(key)) return out;
    const JsonReader list = r.child(key);
    // The limit goes in with the request for the size, which is asked for once, before any element
    // is read.
    for (size_t i = 0, n = list.size(kMostColours); i < n; ++i) out.push_back(list.element(i).asVec3(kColour));
    return out;
}

// The match is exact, case included: "Left" against both, left and right is refused with: unknown
// "Left" (known: both, left, right).
void requireKnown(const JsonReader& r, std::string_view key, const std::string& v, const std::vector<std::string>& known) {
    if (std::find(known.begin(), known.end(), v) != known.end()) return;
    std::string list;
    for (const auto& k : known) list += (list.empty() ? "" : ", ") + k;
    r.fail(key, "unknown \"" + v + "\" (known: " + list + ")");
}

// The fallback goes through the same check as a value from the file, so a default has to be one of
// the known names too.
std::string oneOf(const JsonReader& r, std::string_view key, std::string fallback, const std::vector<std::string>& known) {
    std::string v = r.text(key, std::move(fallback));
    requireKnown(r, key, v, known);
    return v;
}

WorldSky readSky(const JsonReader& r) {
    WorldSky s;
    s.zenith = r.vec3("zenith", s.zenith, kColour);
    s.horizon = r.vec3("horizon", s.horizon, kColour);
    s.sunElevation = r.number("sunElevation", s.sunElevation, kElevation);
    s.sunAzimuth = r.number("sunAzimuth", s.sunAzimuth, kAzimuth);
    s.sunColor = r.vec3("sunColor", s.sunColor, kColour);
    s.sunIntensity = r.number("sunIntensity", s.sunIntensity, kIntensity);
    s.ambientSky = r.vec3("ambientSky", s.ambientSky, kColour);
    s.ambientGround = r.vec3("ambientGround", s.ambientGround, kColour);
    s.fogStart = r.number("fogStart", s.fogStart, kFogStart);
    s.fogEnd = r.number("fogEnd", s.fogEnd, kFogEnd);
    // Equal distances are refused as well. Defaults take part: a file that gives only fogStart is
    // measured against the default fogEnd.
    if (s.fogEnd <= s.fogStart) r.fail("fogEnd", "must lie beyond fogStart");
    s.clouds = r.number("clouds", s.clouds, kShare);
    return s;
}

// `s` comes in by value and supplies the fallbacks, which is how readTerrain layers one side over
// the shared settings.
WorldSide readSide(const JsonReader& r, WorldSide s) {
    s.riseFrom = r.number("riseFrom", s.riseFrom, kRiseFrom);
    s.rise = r.number("rise", s.rise, kRise);
    s.riseWidth = r.number("riseWidth", s.riseWidth, kRiseWidth);
    s.cliff = r.number("cliff", s.cliff, kShare);
    s.hills = r.number("hills", s.hills, kHills);
    s.hillSize = r.number("hillSize", s.hillSize, kHillSize);
    s.terraces = r.number("terraces", s.terraces, kTerraces);
    return s;
}

void readTerrain(const JsonReader& r, TrackWorld& w) {
    // "both" sets the two sides alike; "left" and "right" then change what differs.
    WorldSide both;
    if (r.has("both")) both = readSide(r.child("both"), both);
    // With a rise of 40 in "both" and 10 in "left", the left side gets 10 and keeps the other
    // values of "both", while the right side gets 40.
    w.left = r.has("left") ? readSide(r.child("left"), both) : both;
    w.right = r.has("right") ? readSide(r.child("right"), both) : both;
    w.reach = r.number("reach", w.reach, kReach);
}

WorldGround readGround(const JsonReader& r) {
    WorldGround g;
    g.texture = oneOf(r, "texture", g.texture, GroundTextures::detailNames());
    g.tile = r.number("tile", g.tile, kTile);
    g.flat = r.vec3("flat", g.flat, kColour);
    g.steep = r.vec3("steep", g.steep, kColour);
    g.strata = colours(r, "strata");
    g.strataHeight = r.number("strataHeight", g.strataHeight, kStrataHeight);
    // Kept apart from the colour, since `farther` holds a value whether or not the file gave one.
    g.hasFarther = r.has("farther");
    // Falls back on the flat colour just read, not on a default of its own, so this must stay
    // after the read of "flat".
    g.farther = r.vec3("farther", g.flat, kColour);
    g.fartherFrom = r.number("fartherFrom", g.fartherFrom, kOut);
    return g;
}

WorldWater readWater(const JsonReader& r) {
    WorldWater w;
    // The section's presence is what turns water on: an empty "water" object is enough, with
    // default level and colour.
    w.present = true;
    w.level = r.number("level", w.level, kWaterLevel);
    w.color = r.vec3("color", w.color, kColour);
    return w;
}

WorldProps readProps(const JsonReader& r) {
    WorldProps p;
    p.kind = oneOf(r, "kind", "", PropShapes::kinds());
    const std::string side = oneOf(r, "side", "both", {"both", "left", "right"});
    // Both can safely be the last case, as oneOf has already refused anything but the three names.
    p.side = side == "left" ? WorldProps::Side::Left : side == "right" ? WorldProps::Side::Right : WorldProps::Side::Both;
    p.from = r.number("from", p.from, kOut);
    p.to = r.number("to", p.to, kOut);
    // A band needs some width, so equal distances are refused. Giving only a "from" at or past the
    // default "to" is refused too.
    if (p.to <= p.from) r.fail("to", "must lie beyond from");
    p.every = r.number("every", p.every, kEvery);
    p.minSize = r.number("minSize", p.minSize, kSize);
    p.maxSize = r.number("maxSize", p.maxSize, kSize);
    // Equal sizes are allowed and leave the band a single size.
    if (p.maxSize < p.minSize) r.fail("maxSize", "must be at least minSize");
    p.colors = colours(r, "colors");
    return p;
}

TrackWorld readWorld(const JsonReader& doc, const SurfaceTable* surfaces) {
    TrackWorld w;
    w.file = doc.file();
    if (doc.has("sky")) w.sky = readSky(doc.child("sky"));
    if (doc.has("terrain")) readTerrain(doc.child("terrain"), w);
    if (doc.has("ground")) w.ground = readGround(doc.child("ground"));
    if (doc.has("water")) w.water = readWater(doc.child("water"));
    if (doc.has("surfaces")) {
        const JsonReader tints = doc.child("surfaces");
        const std::vector<std::string> names = tints.keys();
        // Counted before any tint is read: 32 entries pass, 33 are refused.
        if (names.size() > kMostTints) tints.failHere("has " + std::to_string(names.size()) + " entries, at most " +
                                                      std::to_string(kMostTints) + " are allowed");
        for (const std::string& name : names) {
            // Without a table any name is accepted. The message may read the table's file name
            // because this branch is reached only when there is a table.
            if (surfaces && !surfaces->find(name)) tints.fail(name, "unknown \"" + name + "\": no such surface in " + surfaces->file);
            w.surfaces.push_back({name, tints.vec3(name, kColour)});
        }
    }
    if (doc.has("props")) {
        const JsonReader list = doc.child("props");
        for (size_t i = 0, n = list.size(kMostPropBands); i < n; ++i) w.props.push_back(readProps(list.element(i)));
    }
    return w;
}

} // namespace

LoadResult<TrackWorld> TrackWorldLoader::parse(const nlohmann::json& doc, const std::string& file,
                                               const SurfaceTable* surfaces) {
    return readDocument<TrackWorld>(doc, file, [surfaces](const JsonReader& r) { return readWorld(r, surfaces); });
}

LoadResult<TrackWorld> TrackWorldLoader::loadFile(const std::string& path, const SurfaceTable* surfaces) {
    return loadDocument<TrackWorld>(path, [surfaces](const JsonReader& r) { return readWorld(r, surfaces); });
}

// Works on the text of the path alone and never looks at the disk. Two parents are dropped, the
// file's folder and the one above its name, so a bare "x.json" becomes "worlds/x.json", relative
// to the working directory.
std::string TrackWorldLoader::pathFor(const std::string& trackFile) {
    const std::filesystem::path track(trackFile);
    return (track.parent_path().parent_path() / "worlds" / track.filename()).string();
}

LoadResult<TrackWorld> TrackWorldLoader::forTrack(const std::string& trackFile, const SurfaceTable* surfaces) {
    const std::string path = pathFor(trackFile);
    std::error_code ec;
    // With the error code, a failed existence check doesn't throw but counts as no file, which
    // gives the default world. Once the file is found, loadFile's result is returned as it is, so
    // a refusal is not hidden behind the default.
    if (trackFile.empty() || !std::filesystem::exists(path, ec)) return TrackWorld{};
    return loadFile(path, surfaces);
}

} // namespace skid
