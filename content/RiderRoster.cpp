/*
 * Reads the computer riders from JSON into profiles and copies a profile onto a rider's
 * components. parse takes a document already in memory and loadFile a path; both use readRoster,
 * which reads the shared difficulty rows first and then each rider against them. The six steering
 * factors are matched by position, so steeringNames, the profile's array and apply must keep one
 * order. apply checks nothing itself: a profile built by hand has to respect the limits on its
 * own.
 */
#include "content/RiderRoster.h"

#include "ai/AI_Movement.h"
#include "content/RiderLimits.h"
#include "platform/core/JsonFile.h"

namespace skid {

namespace {

AI_Bike_Settings::difficultyVariables readRow(const JsonReader& r) {
    AI_Bike_Settings::difficultyVariables row;
    row.name = r.text("name");
    row.waitTime = r.number("waitTime", RiderLimits::waitTime);
    row.nodeFollowDistance = r.number("nodeFollowDistance", RiderLimits::nodeFollowDistance);
    // The three multipliers default to 1, while the name, waitTime and nodeFollowDistance are read
    // without a default.
    row.maxSpeedMultiplier = r.number("maxSpeedMultiplier", 1.0f, RiderLimits::multiplier);
    row.enginePowerMultiplier = r.number("enginePowerMultiplier", 1.0f, RiderLimits::multiplier);
    row.tyresStiffnessMultiplier = r.number("tyresStiffnessMultiplier", 1.0f, RiderLimits::multiplier);
    return row;
}

std::vector<AI_Bike_Settings::difficultyVariables> readRows(const JsonReader& list) {
    std::vector<AI_Bike_Settings::difficultyVariables> rows;
    for (size_t i = 0; i < list.size(RiderLimits::maxDifficultyRows); ++i) rows.push_back(readRow(list.element(i)));
    // An empty list is refused rather than treated as absent, so a rider with an empty table of
    // its own does not fall back to the shared rows.
    if (rows.empty()) list.failHere("needs at least one difficulty row");
    return rows;
}

RiderProfile readRider(const JsonReader& r, const std::vector<AI_Bike_Settings::difficultyVariables>& shared) {
    RiderProfile p;
    p.name = r.text("name");
    // A rider's own table replaces the shared one whole; rows are not merged.
    p.difficultyLevels = r.has("difficultyLevels") ? readRows(r.child("difficultyLevels")) : shared;
    // Has to come before skill, whose upper bound is the row count: three rows allow 1 to 3, while
    // none would give the range 1 to 0.
    if (p.difficultyLevels.empty()) r.fail("difficultyLevels", "is missing (and the file has no shared rows)");
    // A skill names a row of the rider's difficulty table, counted from 1.
    p.skill = r.integer("skill", ValueRange{1.0, static_cast<double>(p.difficultyLevels.size()), ""});
    // The profile's initial value doubles as the default, here 8 m.
    p.fallDistance = r.number("fallDistance", p.fallDistance, RiderLimits::fallDistance);
    p.maxLeavableDist = r.number("maxLeavableDist", p.maxLeavableDist, RiderLimits::maxLeavableDist);
    p.useSpeedUp = r.boolean("useSpeedUp", true);
    p.useSpeedDown = r.boolean("useSpeedDown", true);
    const JsonReader steering = r.child("steering");
    const auto& names = RiderRoster::steeringNames();
    for (size_t b = 0; b < names.size(); ++b) p.steering[b] = steering.number(names[b], RiderLimits::steeringFactor);
    return p;
}

RiderRoster readRoster(const JsonReader& doc) {
    if (!doc.json().is_object()) doc.failHere("expected an object");
    std::vector<AI_Bike_Settings::difficultyVariables> shared;
    // Optional: without it the shared list stays empty, which is fine as long as every rider
    // brings its own rows.
    if (doc.has("difficultyLevels")) shared = readRows(doc.child("difficultyLevels"));
    RiderRoster roster;
    const JsonReader list = doc.child("riders");
    for (size_t i = 0; i < list.size(RiderLimits::maxRiders); ++i) roster.riders.push_back(readRider(list.element(i), shared));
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
    return readDocument<RiderRoster>(doc, file, readRoster);
}

LoadResult<RiderRoster> RiderRoster::loadFile(const std::string& path) {
    return loadDocument<RiderRoster>(path, readRoster);
}

void RiderRoster::apply(const RiderProfile& profile, AI_Movement& movement, AI_Bike_Settings& settings) {
    // The table goes over together with Skill below, which is a row number in this table and means
    // nothing against another.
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
