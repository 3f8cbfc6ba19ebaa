#include "content/SurfaceTable.h"

#include <fstream>
#include <sstream>

#include "content/TrackData.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/JsonReader.h"
#include "vehicle/BikeSetting.h"

namespace skid {

namespace {

Vec4 readColor(const JsonReader& r, std::string_view key) {
    const Vec4 c = r.vec4(key);
    for (int i = 0; i < 4; ++i)
        if (c[i] < 0.0f || c[i] > 1.0f) r.fail(key, "every channel must lie within 0 ... 1");
    return c;
}

SurfaceLook readLook(const JsonReader& r) {
    SurfaceLook look;
    look.color = readColor(r, "color");
    look.shine = r.number("shine", look.shine);
    if (look.shine < 0.0f || look.shine > 1.0f) r.fail("shine", "must lie within 0 ... 1");
    look.texture = r.text("texture", "");
    if (!look.texture.empty() && look.texture != "asphalt")
        r.fail("texture", "must be \"asphalt\" or left out, found \"" + look.texture + "\"");
    return look;
}

SurfaceType readSurface(const JsonReader& r) {
    if (!r.json().is_object()) r.failHere("expected an object");
    for (const std::string& key : r.keys())
        if (key != "name" && key != "loose" && key != "dust" && key != "look" && key != "skid" && key != "roll")
            r.fail(key, "unknown field");
    SurfaceType s;
    s.name = r.text("name");
    if (s.name.empty()) r.fail("name", "must not be empty");
    s.loose = r.boolean("loose");
    s.dust = readColor(r, "dust");
    s.look = readLook(r.child("look"));
    s.skid = LoopSoundDesign::read(r.child("skid"));
    s.roll = LoopSoundDesign::read(r.child("roll"));
    return s;
}

SurfaceTable readTable(const JsonReader& doc) {
    if (!doc.json().is_object()) doc.failHere("expected an object");
    SurfaceTable table;
    table.file = doc.file();
    const JsonReader list = doc.child("surfaces");
    for (size_t i = 0; i < list.size(); ++i) {
        SurfaceType s = readSurface(list.element(i));
        if (table.find(s.name)) list.element(i).fail("name", "surface \"" + s.name + "\" is listed twice");
        table.surfaces.push_back(std::move(s));
    }
    if (table.surfaces.empty()) list.failHere("needs at least one surface");
    return table;
}

} // namespace

const SurfaceType* SurfaceTable::find(std::string_view name) const {
    for (const SurfaceType& s : surfaces)
        if (s.name == name) return &s;
    return nullptr;
}

std::optional<DataError> SurfaceTable::unknown(const std::string& where, const std::string& field,
                                               const std::string& name) const {
    if (find(name)) return std::nullopt;
    std::string known;
    for (const SurfaceType& s : surfaces) known += (known.empty() ? "" : ", ") + s.name;
    return DataError{where, field, "unknown surface \"" + name + "\" (" + file + " knows: " + known + ")"};
}

std::optional<DataError> SurfaceTable::check(const TrackData& track) const {
    for (size_t i = 0; i < track.surfaces.size(); ++i)
        if (auto e = unknown(track.file, "surfaces[" + std::to_string(i) + "].surface", track.surfaces[i].surface)) return e;
    for (size_t i = 0; i < track.ramps.size(); ++i)
        if (auto e = unknown(track.file, "ramps[" + std::to_string(i) + "].surface", track.ramps[i].surface)) return e;
    if (track.verge.width > 0.0f) return unknown(track.file, "verge.surface", track.verge.surface);
    return std::nullopt;
}

std::optional<DataError> SurfaceTable::check(const BikeSetting& bike, const std::string& bikeFile) const {
    for (size_t i = 0; i < bike.hitGround.size(); ++i)
        if (auto e = unknown(bikeFile, "setting.hitGround[" + std::to_string(i) + "].tag", bike.hitGround[i].tag)) return e;
    return std::nullopt;
}

std::vector<HitGround> SurfaceTable::groundTable(const SoundBank& bank) const {
    std::vector<HitGround> out;
    for (const SurfaceType& s : surfaces)
        out.push_back(HitGround{s.name, s.loose, bank.clip(skidClip(s.name)), bank.clip(rollClip(s.name)), s.dust});
    return out;
}

LoadResult<SurfaceTable> SurfaceTable::parse(const nlohmann::json& doc, const std::string& file) {
    try {
        return readTable(JsonReader(doc, file));
    } catch (const DataFileRefused& refused) {
        return refused.error;
    }
}

LoadResult<SurfaceTable> SurfaceTable::loadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return DataError{path, "", "cannot be opened"};
    std::stringstream text;
    text << in.rdbuf();
    try {
        return parse(nlohmann::json::parse(text.str()), path);
    } catch (const nlohmann::json::parse_error& e) {
        return DataError{path, "", std::string("is not valid JSON: ") + e.what()};
    }
}

} // namespace skid
