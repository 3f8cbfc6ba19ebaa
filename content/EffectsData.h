#pragma once
// The ride's effects as the designer sets them in assets/data/effects.json: the bikes' brake
// lamps, boost, dust and crash (vehicle/RideEffectsLook.h), the skid marks, how speed feels
// from the chase camera, how strongly the sun drowns lamps, and how the touch buttons and key
// hints come and go (vehicle/TouchButtonsLook.h). Every section and field may
// be left out (the code's own value stands); an unknown field is refused, so a typo does not
// pass unnoticed.
#include <nlohmann/json.hpp>

#include <string>

#include "platform/core/LoadResult.h"
#include "vehicle/RideEffectsLook.h"
#include "vehicle/TouchButtonsLook.h"

namespace skid {

struct EffectsData {
    BikeEffectsLook bike;
    SkidmarkLook skidmarks;
    SpeedFeelLook speed;
    float sunOutshinesLamps = 4.0f;  // RenderSettings::sunOutshinesLamps of a ride
    TouchButtonsLook touchButtons;

    static std::string fileIn(const std::string& assetsDir) { return assetsDir + "/data/effects.json"; }
    static LoadResult<EffectsData> loadFile(const std::string& path);
    static LoadResult<EffectsData> parse(const nlohmann::json& doc, const std::string& file);
};

} // namespace skid
