#include "content/RiderRoster.h"

#include <fstream>
#include <sstream>

#include "ai/AI_Movement.h"
#include "platform/core/JsonReader.h"

namespace skid {

namespace {

AI_Bike_Settings::difficultyVariables readRow(const JsonReader& r) {
    AI_Bike_Settings::difficultyVariables row;
    row.name = r.text("name");
    row.waitTime = r.number("waitTime");
    row.nodeFollowDistance = r.number("nodeFollowDistance");
    row.maxSpeedMultiplier = r.number("maxSpeedMultiplier", 1.0f);
    row.enginePowerMultiplier = r.number("enginePowerMultiplier", 1.0f);
    row.tyresStiffnessMultiplier = r.number("tyresStiffnessMultiplier", 1.0f);
    if (row.waitTime <= 0.0f) r.fail("waitTime", "must be above 0 s");
    if (row.nodeFollowDistance <= 0.0f) r.fail("nodeFollowDistance", "must be above 0 m");
    for (const char* key : {"maxSpeedMultiplier", "enginePowerMultiplier", "tyresStiffnessMultiplier"}) {
        const float v = r.number(key, 1.0f);
        if (v <= 0.0f || v > 3.0f) r.fail(key, "must lie within 0 ... 3 (0 excluded)");
    }
    return row;
}

std::vector<AI_Bike_Settings::difficultyVariables> readRows(const JsonReader& list) {
    std::vector<AI_Bike_Settings::difficultyVariables> rows;
    for (size_t i = 0; i < list.size(); ++i) rows.push_back(readRow(list.element(i)));
    if (rows.empty()) list.failHere("needs at least one difficulty row");
    return rows;
}

RiderProfile readRider(const JsonReader& r, const std::vector<AI_Bike_Settings::difficultyVariables>& shared) {
    RiderProfile p;
    p.name = r.text("name");
    p.difficultyLevels = r.has("difficultyLevels") ? readRows(r.child("difficultyLevels")) : shared;
    if (p.difficultyLevels.empty()) r.fail("difficultyLevels", "is missing (and the file has no shared rows)");
    p.skill = r.integer("skill");
    if (p.skill < 1 || p.skill > static_cast<int>(p.difficultyLevels.size()))
        r.fail("skill", "must lie within 1 ... " + std::to_string(p.difficultyLevels.size()) + ", found " +
                            std::to_string(p.skill));
    p.fallDistance = r.number("fallDistance", p.fallDistance);
    p.maxLeavableDist = r.number("maxLeavableDist", p.maxLeavableDist);
    if (p.fallDistance <= 0.0f) r.fail("fallDistance", "must be above 0 m");
    if (p.maxLeavableDist <= 0.0f) r.fail("maxLeavableDist", "must be above 0 m");
    p.useSpeedUp = r.boolean("useSpeedUp", true);
    p.useSpeedDown = r.boolean("useSpeedDown", true);
    const JsonReader steering = r.child("steering");
    const auto& names = RiderRoster::steeringNames();
    for (size_t b = 0; b < names.size(); ++b) {
        p.steering[b] = steering.number(names[b]);
        if (p.steering[b] < 0.0f || p.steering[b] > 1.5f) steering.fail(names[b], "must lie within 0 ... 1.5");
    }
    return p;
}

RiderRoster readRoster(const JsonReader& doc) {
    if (!doc.json().is_object()) doc.failHere("expected an object");
    std::vector<AI_Bike_Settings::difficultyVariables> shared;
    if (doc.has("difficultyLevels")) shared = readRows(doc.child("difficultyLevels"));
    RiderRoster roster;
    const JsonReader list = doc.child("riders");
    for (size_t i = 0; i < list.size(); ++i) roster.riders.push_back(readRider(list.element(i), shared));
    if (roster.riders.empty()) list.failHere("needs at least one rider");
    return roster;
}

} // namespace

const std::array<const char*, 6>& RiderRoster::steeringNames() {
    static const std::array<const char*, 6> kNames{"Steer_Less_2", "Steer_Less_4",  "Steer_Less_6",
                                                   "Steer_Less_8", "Steer_Less_10", "Steer_More_10"};
    return kNames;
}

LoadResult<RiderRoster> RiderRoster::parse(const nlohmann::json& doc, const std::string& file) {
    try {
        return readRoster(JsonReader(doc, file));
    } catch (const DataFileRefused& refused) {
        return refused.error;
    }
}

LoadResult<RiderRoster> RiderRoster::loadFile(const std::string& path) {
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

void RiderRoster::apply(const RiderProfile& profile, AI_Movement& movement, AI_Bike_Settings& settings) {
    settings.difficultyLevels = profile.difficultyLevels;
    settings.Steer_Less_2 = profile.steering[0];
    settings.Steer_Less_4 = profile.steering[1];
    settings.Steer_Less_6 = profile.steering[2];
    settings.Steer_Less_8 = profile.steering[3];
    settings.Steer_Less_10 = profile.steering[4];
    settings.Steer_More_10 = profile.steering[5];
    movement.Skill = profile.skill;
    movement.fallDistance = profile.fallDistance;
    movement.maxLeavableDist = profile.maxLeavableDist;
    movement.useSpeedUp = profile.useSpeedUp;
    movement.useSpeedDown = profile.useSpeedDown;
}

} // namespace skid
