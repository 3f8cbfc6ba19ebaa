#pragma once
// The road surfaces, as the designer writes them in assets/data/surfaces.json: every ground
// tag a track may lay and a bike may meet, with whether it is loose, the colour of the dust a
// wheel throws on it, how the track shows it, and its skid and rolling sounds. The one list:
// the track builder's pieces are tagged with these names and coloured by their look, the
// bikes' surface table (HitGround) is filled from it, and the game's sound set makes each
// surface's two loops from its designs. Tracks and bikes naming a surface it lacks are
// refused with their file and field.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/LoopSoundDesign.h"
#include "platform/core/LoadResult.h"
#include "platform/core/Math.h"
#include "vehicle/HitGround.h"

namespace skid {

class SoundBank;
struct BikeSetting;
struct TrackData;

struct SurfaceLook {
    Vec4 color{0.6f, 0.6f, 0.6f, 1.0f};
    float shine = 0.1f;   // specular strength
    std::string texture;  // "" or "asphalt": the road pieces are drawn with that texture
};

struct SurfaceType {
    std::string name;      // the ground tag of its colliders
    bool loose = false;    // a rolling wheel throws dust on it
    Vec4 dust{1.0f};       // start colour of the wheel's particles, RGBA
    SurfaceLook look;
    LoopSoundDesign skid;  // while a tyre brakes or slides on it
    LoopSoundDesign roll;  // while a tyre rolls on it
};

class SurfaceTable {
public:
    std::string file;  // where it was read from, for messages
    std::vector<SurfaceType> surfaces;

    const SurfaceType* find(std::string_view name) const;

    // A refusal naming the track's file and the field that names a surface this table lacks.
    std::optional<DataError> check(const TrackData& track) const;
    // The same for a bike's own surface entries ("setting.hitGround[i].tag").
    std::optional<DataError> check(const BikeSetting& bike, const std::string& bikeFile) const;

    // The bikes' surface table: one entry per surface with the bank's clips for it.
    std::vector<HitGround> groundTable(const SoundBank& bank) const;
    // Names of the two clips the sound set makes for a surface.
    static std::string skidClip(std::string_view surface) { return "skid_" + std::string(surface); }
    static std::string rollClip(std::string_view surface) { return "roll_" + std::string(surface); }

    static LoadResult<SurfaceTable> loadFile(const std::string& path);
    static LoadResult<SurfaceTable> parse(const nlohmann::json& doc, const std::string& file);

private:
    std::optional<DataError> unknown(const std::string& file, const std::string& field, const std::string& name) const;
};

} // namespace skid
