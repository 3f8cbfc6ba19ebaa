#include "content/TrackWorldLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/GroundTextures.h"
#include "content/PropShapes.h"
#include "content/TrackLoader.h"
#include "platform/core/JsonReader.h"

namespace skid {

namespace {

std::string shown(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

float ranged(const JsonReader& r, std::string_view key, float fallback, float lo, float hi) {
    const float v = r.number(key, fallback);
    if (v < lo || v > hi) r.fail(key, "must lie within " + shown(lo) + " ... " + shown(hi) + ", found " + shown(v));
    return v;
}

bool isColour(const Vec3& c) {
    return !glm::any(glm::lessThan(c, Vec3(0.0f))) && !glm::any(glm::greaterThan(c, Vec3(1.0f)));
}

Vec3 colour(const JsonReader& r, std::string_view key, const Vec3& fallback) {
    const Vec3 c = r.vec3(key, fallback);
    if (!isColour(c)) r.fail(key, "colour channels must lie within 0 ... 1");
    return c;
}

// An array of at most `most` colours.
std::vector<Vec3> colours(const JsonReader& r, std::string_view key, size_t most) {
    std::vector<Vec3> out;
    if (!r.has(key)) return out;
    const JsonReader list = r.child(key);
    if (list.size() > most) list.failHere("holds at most " + std::to_string(most) + " colours");
    for (size_t i = 0; i < list.size(); ++i) {
        out.push_back(list.element(i).asVec3());
        if (!isColour(out.back())) list.element(i).failHere("colour channels must lie within 0 ... 1");
    }
    return out;
}

void requireKnown(const JsonReader& r, std::string_view key, const std::string& v, const std::vector<std::string>& known) {
    if (std::find(known.begin(), known.end(), v) != known.end()) return;
    std::string list;
    for (const auto& k : known) list += (list.empty() ? "" : ", ") + k;
    r.fail(key, "unknown \"" + v + "\" (known: " + list + ")");
}

std::string oneOf(const JsonReader& r, std::string_view key, std::string fallback, const std::vector<std::string>& known) {
    std::string v = r.text(key, std::move(fallback));
    requireKnown(r, key, v, known);
    return v;
}

WorldSky readSky(const JsonReader& r) {
    WorldSky s;
    s.zenith = colour(r, "zenith", s.zenith);
    s.horizon = colour(r, "horizon", s.horizon);
    s.sunElevation = ranged(r, "sunElevation", s.sunElevation, 5.0f, 85.0f);
    s.sunAzimuth = ranged(r, "sunAzimuth", s.sunAzimuth, -360.0f, 360.0f);
    s.sunColor = colour(r, "sunColor", s.sunColor);
    s.sunIntensity = ranged(r, "sunIntensity", s.sunIntensity, 0.0f, 3.0f);
    s.ambientSky = colour(r, "ambientSky", s.ambientSky);
    s.ambientGround = colour(r, "ambientGround", s.ambientGround);
    s.fogStart = ranged(r, "fogStart", s.fogStart, 0.0f, 2000.0f);
    s.fogEnd = ranged(r, "fogEnd", s.fogEnd, 50.0f, 2000.0f);
    if (s.fogEnd <= s.fogStart) r.fail("fogEnd", "must lie beyond fogStart");
    s.clouds = ranged(r, "clouds", s.clouds, 0.0f, 1.0f);
    return s;
}

WorldSide readSide(const JsonReader& r, WorldSide s) {
    s.riseFrom = ranged(r, "riseFrom", s.riseFrom, 0.0f, 500.0f);
    s.rise = ranged(r, "rise", s.rise, -30.0f, 200.0f);
    s.riseWidth = ranged(r, "riseWidth", s.riseWidth, 0.5f, 1000.0f);
    s.cliff = ranged(r, "cliff", s.cliff, 0.0f, 1.0f);
    s.hills = ranged(r, "hills", s.hills, 0.0f, 150.0f);
    s.hillSize = ranged(r, "hillSize", s.hillSize, 20.0f, 5000.0f);
    s.terraces = ranged(r, "terraces", s.terraces, 0.0f, 50.0f);
    return s;
}

void readTerrain(const JsonReader& r, TrackWorld& w) {
    // "both" sets the two sides alike; "left" and "right" then change what differs.
    WorldSide both;
    if (r.has("both")) both = readSide(r.child("both"), both);
    w.left = r.has("left") ? readSide(r.child("left"), both) : both;
    w.right = r.has("right") ? readSide(r.child("right"), both) : both;
    w.reach = ranged(r, "reach", w.reach, 100.0f, 3000.0f);
}

WorldGround readGround(const JsonReader& r) {
    WorldGround g;
    g.texture = oneOf(r, "texture", g.texture, GroundTextures::detailNames());
    g.tile = ranged(r, "tile", g.tile, 0.5f, 100.0f);
    g.flat = colour(r, "flat", g.flat);
    g.steep = colour(r, "steep", g.steep);
    g.strata = colours(r, "strata", 16);
    g.strataHeight = ranged(r, "strataHeight", g.strataHeight, 0.5f, 100.0f);
    g.hasFarther = r.has("farther");
    g.farther = colour(r, "farther", g.flat);
    g.fartherFrom = ranged(r, "fartherFrom", g.fartherFrom, 0.0f, 3000.0f);
    return g;
}

WorldWater readWater(const JsonReader& r) {
    WorldWater w;
    w.present = true;
    w.level = ranged(r, "level", w.level, -30.0f, 0.0f);
    w.color = colour(r, "color", w.color);
    return w;
}

WorldProps readProps(const JsonReader& r) {
    WorldProps p;
    p.kind = oneOf(r, "kind", "", PropShapes::kinds());
    const std::string side = oneOf(r, "side", "both", {"both", "left", "right"});
    p.side = side == "left" ? WorldProps::Side::Left : side == "right" ? WorldProps::Side::Right : WorldProps::Side::Both;
    p.from = ranged(r, "from", p.from, 0.0f, 3000.0f);
    p.to = ranged(r, "to", p.to, 0.0f, 3000.0f);
    if (p.to <= p.from) r.fail("to", "must lie beyond from");
    p.every = ranged(r, "every", p.every, 0.5f, 10000.0f);
    p.minSize = ranged(r, "minSize", p.minSize, 0.05f, 20.0f);
    p.maxSize = ranged(r, "maxSize", p.maxSize, 0.05f, 20.0f);
    if (p.maxSize < p.minSize) r.fail("maxSize", "must be at least minSize");
    p.colors = colours(r, "colors", 16);
    return p;
}

TrackWorld readWorld(const JsonReader& doc) {
    TrackWorld w;
    w.file = doc.file();
    if (doc.has("sky")) w.sky = readSky(doc.child("sky"));
    if (doc.has("terrain")) readTerrain(doc.child("terrain"), w);
    if (doc.has("ground")) w.ground = readGround(doc.child("ground"));
    if (doc.has("water")) w.water = readWater(doc.child("water"));
    if (doc.has("surfaces")) {
        const JsonReader tints = doc.child("surfaces");
        for (const std::string& name : tints.keys()) {
            requireKnown(tints, name, name, TrackLoader::knownSurfaces());
            w.surfaces.push_back({name, colour(tints, name, Vec3(1.0f))});
        }
    }
    if (doc.has("props")) {
        const JsonReader list = doc.child("props");
        for (size_t i = 0; i < list.size(); ++i) w.props.push_back(readProps(list.element(i)));
    }
    return w;
}

} // namespace

LoadResult<TrackWorld> TrackWorldLoader::parse(const nlohmann::json& doc, const std::string& file) {
    try {
        return readWorld(JsonReader(doc, file));
    } catch (const DataFileRefused& refused) {
        return refused.error;
    }
}

LoadResult<TrackWorld> TrackWorldLoader::loadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return DataError{path, "", "cannot be opened"};
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        return DataError{path, "", std::string("is not valid JSON: ") + e.what()};
    }
    return parse(doc, path);
}

std::string TrackWorldLoader::pathFor(const std::string& trackFile) {
    const std::filesystem::path track(trackFile);
    return (track.parent_path().parent_path() / "worlds" / track.filename()).string();
}

LoadResult<TrackWorld> TrackWorldLoader::forTrack(const std::string& trackFile) {
    const std::string path = pathFor(trackFile);
    std::error_code ec;
    if (trackFile.empty() || !std::filesystem::exists(path, ec)) return TrackWorld{};
    return loadFile(path);
}

} // namespace skid
