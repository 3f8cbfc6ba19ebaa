/*
 * Reads the list of ground surfaces from JSON and answers questions about it by name. parse() and
 * loadFile() both lead to readTable(), which reads the entries one by one and reports bad data
 * through the reader, naming the field. Once loaded, the table checks that the surface names used
 * by a track or a bike exist, and builds the ground table that pairs each surface with its sound
 * clips.
 */
#include "content/SurfaceTable.h"

#include "content/TrackData.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/JsonFile.h"
#include "vehicle/BikeSetting.h"

namespace skid {

namespace {

constexpr ValueRange kChannel{0.0, 1.0, ""};  // every channel of a colour
constexpr ValueRange kShine{0.0, 1.0, ""};
constexpr size_t kMaxSurfaces = 32;

SurfaceLook readLook(const JsonReader& r) {
    SurfaceLook look;
    look.color = r.vec4("color", kChannel);
    // A missing shine keeps the default that SurfaceLook starts with.
    look.shine = r.number("shine", look.shine, kShine);
    look.texture = r.text("texture", "");
    if (!look.texture.empty() && look.texture != "asphalt")
        r.fail("texture", "must be \"asphalt\" or left out, found \"" + look.texture + "\"");
    return look;
}

// Fields outside the list are refused, so a misspelt name is reported and not silently ignored. A
// new field has to be added to that list as well as read below.
SurfaceType readSurface(const JsonReader& r) {
    if (!r.json().is_object()) r.failHere("expected an object");
    for (const std::string& key : r.keys())
        if (key != "name" && key != "loose" && key != "dust" && key != "look" && key != "skid" && key != "roll")
            r.fail(key, "unknown field");
    SurfaceType s;
    s.name = r.text("name");
    // The name is the key for lookups and clip names, so it may not be blank.
    if (s.name.empty()) r.fail("name", "must not be empty");
    s.loose = r.boolean("loose");
    s.dust = r.vec4("dust", kChannel);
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
    for (size_t i = 0; i < list.size(kMaxSurfaces); ++i) {
        SurfaceType s = readSurface(list.element(i));
        // Looked up before the entry is added, so it meets only earlier ones. A second entry of
        // the same name could never be reached, as find() stops at the first match.
        if (table.find(s.name)) list.element(i).fail("name", "surface \"" + s.name + "\" is listed twice");
        table.surfaces.push_back(std::move(s));
    }
    if (table.surfaces.empty()) list.failHere("needs at least one surface");
    return table;
}

} // namespace

// Returns null for an unknown name. The pointer leads into `surfaces`, so it lasts only until that
// vector changes.
const SurfaceType* SurfaceTable::find(std::string_view name) const {
    for (const SurfaceType& s : surfaces)
        if (s.name == name) return &s;
    return nullptr;
}

// Nothing when the name is known. Otherwise the message lists the choices: for "mud" in a table of
// road and grass it ends in "knows: road, grass".
std::optional<DataError> SurfaceTable::unknown(const std::string& where, const std::string& field,
                                               const std::string& name) const {
    if (find(name)) return std::nullopt;
    std::string known;
    for (const SurfaceType& s : surfaces) known += (known.empty() ? "" : ", ") + s.name;
    return DataError{where, field, "unknown surface \"" + name + "\" (" + file + " knows: " + known + ")"};
}

// Reports the first unknown name, looking at surfaces, then ramps, then the verge.
std::optional<DataError> SurfaceTable::check(const TrackData& track) const {
    for (size_t i = 0; i < track.surfaces.size(); ++i)
        if (auto e = unknown(track.file, "surfaces[" + std::to_string(i) + "].surface", track.surfaces[i].surface)) return e;
    for (size_t i = 0; i < track.ramps.size(); ++i)
        if (auto e = unknown(track.file, "ramps[" + std::to_string(i) + "].surface", track.ramps[i].surface)) return e;
    // A verge of no width is not laid, so its surface name may be left unset.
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
    // Entries keep the table's order. HitGround is filled by position, so these values must follow
    // the order of its fields.
    for (const SurfaceType& s : surfaces)
        out.push_back(HitGround{s.name, s.loose, bank.clip(skidClip(s.name)), bank.clip(rollClip(s.name)), s.dust});
    return out;
}

LoadResult<SurfaceTable> SurfaceTable::parse(const nlohmann::json& doc, const std::string& file) {
    return readDocument<SurfaceTable>(doc, file, readTable);
}

LoadResult<SurfaceTable> SurfaceTable::loadFile(const std::string& path) { return loadDocument<SurfaceTable>(path, readTable); }

} // namespace skid
