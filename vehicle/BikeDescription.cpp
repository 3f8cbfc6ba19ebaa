/*
 * Turns one bike's JSON text into a checked BikeDescription. Both entry points at the end hand the
 * same readBike callback to shared document helpers, and readBike passes a single description
 * through one reader per section. The body and parts sections are always read, while the other
 * sections are skipped when absent, which leaves the struct's defaults or an empty optional in
 * place. Numbers are read together with a range from BikeLimits. The readers rely on fail() and
 * failHere() not returning, because the code after such a call goes on to use what was just
 * rejected.
 */
#include "vehicle/BikeDescription.h"

#include <map>
#include <utility>

#include "platform/core/JsonFile.h"
#include "vehicle/BikeEngine.h"
#include "vehicle/BikeLimits.h"

namespace skid {

namespace {

void readBody(const JsonReader& root, BikeDescription& d) {
    const JsonReader body = root.child("body");
    d.mass = body.number("mass", BikeLimits::mass);
    // From here on the field's present value is passed along as the fallback, so the defaults live
    // in the struct alone; mass is read without one.
    d.drag = body.number("drag", d.drag, BikeLimits::drag);
    d.angularDrag = body.number("angularDrag", d.angularDrag, BikeLimits::angularDrag);
    d.interpolate = body.boolean("interpolate", d.interpolate);
    const JsonReader boxes = body.child("colliders");
    // At least one chassis box is demanded; the loop below would otherwise accept an empty array
    // and leave the body with no box.
    if (boxes.size(BikeLimits::maxColliders) == 0) boxes.failHere("expected a non-empty array of boxes");
    for (size_t i = 0; i < boxes.size(BikeLimits::maxColliders); ++i) {
        const JsonReader box = boxes.element(i);
        BikeDescription::Box b;
        b.size = box.vec3("size", BikeLimits::colliderSize);
        b.center = box.vec3("center", BikeLimits::partPosition);
        d.colliders.push_back(b);
    }
}

void readParts(const JsonReader& root, BikeDescription& d) {
    const JsonReader parts = root.child("parts");
    d.mainBody = parts.vec3("MainBody", BikeLimits::partPosition);
    d.bikeSteer = parts.vec3("bikeSteer", BikeLimits::partPosition);
    d.axleFront = parts.vec3("AxleFront", BikeLimits::partPosition);
    d.axleBack = parts.vec3("AxleBack", BikeLimits::partPosition);
    d.bikerMan = parts.vec3("bikerMan", BikeLimits::partPosition);
    // The camera views are the last and only optional entry here. A part read added below this
    // return would be skipped for every bike that lists no views.
    if (!parts.has("cameraSwitchView")) return;
    const JsonReader views = parts.child("cameraSwitchView");
    for (size_t i = 0; i < views.size(BikeLimits::maxCameraViews); ++i)
        d.cameraViews.push_back(views.element(i).asVec3(BikeLimits::cameraPosition));
}

void readWheels(const JsonReader& root, BikeDescription& d) {
    if (!root.has("wheels")) return;
    const JsonReader w = root.child("wheels");
    // Maps each accepted key to the field it overwrites and its range. The pointers aim into this
    // call's description, so the table has to be rebuilt per call; a static one would keep writing
    // to the first bike.
    const std::map<std::string, std::pair<float*, ValueRange>> fields = {
        {"Radius", {&d.wheels.Radius, BikeLimits::wheelRadius}},
        {"Weight", {&d.wheels.Weight, BikeLimits::wheelWeight}},
        {"Distance", {&d.wheels.Distance, BikeLimits::suspensionTravel}},
    };
    // Walking the file's keys instead of the table's makes a misspelt key an error, and a field
    // the file leaves out keeps its default.
    for (const std::string& key : w.keys()) {
        const auto it = fields.find(key);
        if (it == fields.end()) w.fail(key, "unknown field");
        *it->second.first = w.number(key, it->second.second);
    }
}

// Appends to the surfaces already in the settings record, unlike the gears, which are replaced as
// a whole. Each entry starts from a fresh HitGround, so nothing carries over from the entry
// before.
void readHitGround(const JsonReader& list, BikeSetting& s) {
    for (size_t i = 0; i < list.size(BikeLimits::maxSurfaces); ++i) {
        const JsonReader entry = list.element(i);
        HitGround h;
        h.tag = entry.text("tag", h.tag);
        h.grounded = entry.boolean("grounded", h.grounded);
        if (entry.has("brakeColor")) h.brakeColor = entry.vec4("brakeColor", BikeLimits::colour);
        s.hitGround.push_back(h);
    }
}

// Entry 0 is reverse and has its own range; entries from 1 up are the forward gears, matching
// currentGear in the drive step. That step also takes its reversing limit from entry 0 as -10 *
// ratio, so a reverse ratio of -10 swaps throttle and brake below speed 100.
std::vector<float> readGears(const JsonReader& list) {
    if (list.size(BikeLimits::maxGears) < 2) list.failHere("expected reverse and at least one forward ratio");
    std::vector<float> gears;
    gears.push_back(list.element(0).asNumber(BikeLimits::reverseRatio));
    for (size_t i = 1; i < list.size(BikeLimits::maxGears); ++i)
        gears.push_back(list.element(i).asNumber(BikeLimits::forwardRatio));
    return gears;
}

// Overrides of the settings record's values, by their own names; anything else is a typo.
void readSetting(const JsonReader& root, BikeSetting& s) {
    if (!root.has("setting")) return;
    const JsonReader j = root.child("setting");
    const std::map<std::string, std::pair<float*, ValueRange>> numbers = {
        {"maxWheelie", {&s.maxWheelie, BikeLimits::maxWheelie}},
        {"speedWheelie", {&s.speedWheelie, BikeLimits::speedWheelie}},
        {"slipBrake", {&s.slipBrake, BikeLimits::slipBrake}},
        {"springs", {&s.springs, BikeLimits::springs}},
        {"dampers", {&s.dampers, BikeLimits::dampers}},
        {"bikePower", {&s.bikePower, BikeLimits::enginePower}},
        {"shiftPower", {&s.shiftPower, BikeLimits::enginePower}},
        {"brakePower", {&s.brakePower, BikeLimits::brakePower}},
        {"maxSteerAngle", {&s.maxSteerAngle, BikeLimits::maxSteerAngle}},
        {"maxTurn", {&s.maxTurn, BikeLimits::maxTurn}},
        {"shiftDownRPM", {&s.shiftDownRPM, BikeLimits::rpm}},
        {"shiftUpRPM", {&s.shiftUpRPM, BikeLimits::rpm}},
        {"idleRPM", {&s.idleRPM, BikeLimits::rpm}},
        {"stiffness", {&s.stiffness, BikeLimits::stiffness}},
        {"LimitBackwardSpeed", {&s.LimitBackwardSpeed, BikeLimits::backwardSpeedLimit}},
        {"LimitForwardSpeed", {&s.LimitForwardSpeed, BikeLimits::forwardSpeedLimit}},
    };
    // Plain numbers go through the table; the branches after it take the keys that hold a vector,
    // a flag or a list.
    for (const std::string& key : j.keys()) {
        if (auto it = numbers.find(key); it != numbers.end()) *it->second.first = j.number(key, it->second.second);
        else if (key == "shiftCentre") s.shiftCentre = j.vec3(key, BikeLimits::partPosition);
        else if (key == "automaticGear") s.automaticGear = j.boolean(key);
        else if (key == "showNormalGizmos") s.showNormalGizmos = j.boolean(key);
        else if (key == "gears") s.gears = readGears(j.child(key));
        else if (key == "hitGround") readHitGround(j.child(key), s);
        else j.fail(key, "unknown field");
    }
    // Checked after all keys are in, so the result doesn't depend on their order, and a file that
    // sets only one of the two is compared with the other's default. Equal values are refused too.
    if (!(s.shiftDownRPM < s.shiftUpRPM)) j.fail("shiftDownRPM", "must be below shiftUpRPM");
    // The limiter holds the rpm at exactly its drop value, which never passes a higher
    // up-shift point: the automatic gearbox would stay in its gear however fast the bike went.
    if (!(s.shiftUpRPM < BikeEngine::kRPMAfterCeiling))
        j.fail("shiftUpRPM", "must be below " + std::to_string(static_cast<int>(BikeEngine::kRPMAfterCeiling)) +
                                 ", the rpm the rev limiter drops to");
}

// The torque curve: "engine": {"efficiencyTable": [...], "efficiencyTableStep": 250}.
void readEngine(const JsonReader& root, BikeDescription& d) {
    // The two keys are independent, and one left out keeps the drive step's own value. Its table
    // has 22 bands of 250 rpm, 5500 rpm in all, so a file giving only a step of 500 stretches the
    // same 22 factors over 11000 rpm.
    if (!root.has("engine")) return;
    const JsonReader j = root.child("engine");
    for (const std::string& key : j.keys()) {
        if (key == "efficiencyTableStep") {
            d.efficiencyTableStep = j.number(key, BikeLimits::efficiencyTableStep);
        } else if (key == "efficiencyTable") {
            const JsonReader list = j.child(key);
            const size_t n = list.size(BikeLimits::maxEfficiencyBands);
            if (n == 0) list.failHere("expected a non-empty array of torque factors");
            std::vector<float> table;
            for (size_t i = 0; i < n; ++i) table.push_back(list.element(i).asNumber(BikeLimits::efficiency));
            d.efficiencyTable = std::move(table);
        } else {
            j.fail(key, "unknown field");
        }
    }
}

void readRider(const JsonReader& root, BikeDescription& d) {
    // Without this section d.rider stays empty, which marks a bike with no animated rider. With
    // it, the probe and all four mounts are read before d.rider is set; only a mount's rotation
    // has a fallback, zero degrees.
    if (!root.has("rider")) return;
    const JsonReader r = root.child("rider");
    BikeDescription::RiderMounts m;
    m.crashProbe = r.vec3("crashProbe", BikeLimits::partPosition);
    const auto mount = [&r](const char* key) {
        const JsonReader j = r.child(key);
        return BikeDescription::Mount{j.vec3("at", BikeLimits::partPosition),
                                      j.vec3("rotation", Vec3(0.0f), BikeLimits::mountRotation)};
    };
    m.rightHand = mount("rightHand");
    m.leftHand = mount("leftHand");
    m.rightFoot = mount("rightFoot");
    m.leftFoot = mount("leftFoot");
    d.rider = m;
}

// Entry k multiplies the designed value at level k, so a table of 1, 1.1, 1.2, 1.3 scales it by
// 1.2 at level 2. Entries beyond the required levels are kept.
std::vector<float> readUpgradeTable(const JsonReader& at, std::string_view key) {
    const JsonReader list = at.child(key);
    const size_t n = list.size(BikeLimits::maxUpgradeEntries);
    if (n < BikeLimits::upgradeLevels) list.failHere("expected an entry for each upgrade level 0 to 3");
    std::vector<float> table;
    for (size_t i = 0; i < n; ++i) table.push_back(list.element(i).asNumber(BikeLimits::upgradeFactor));
    return table;
}

void readUpgrades(const JsonReader& root, BikeDescription& d) {
    if (!root.has("upgrades")) return;
    const JsonReader u = root.child("upgrades");
    const JsonReader keys = u.child("keys");
    BikeDescription::Upgrades up;
    up.ENPF_Name = keys.text("engine");
    up.BRPF_Name = keys.text("brakes");
    up.TYPF_Name = keys.text("tyres");
    // Empty names are caught first; two of them would otherwise be reported below as a duplicate
    // key.
    for (const char* k : {"engine", "brakes", "tyres"})
        if (keys.text(k).empty()) keys.fail(k, "expected the name of a saved key");
    // Each key stores one level, so a shared key would make buying one upgrade raise another as
    // well.
    if (up.ENPF_Name == up.BRPF_Name || up.ENPF_Name == up.TYPF_Name || up.BRPF_Name == up.TYPF_Name)
        keys.failHere("the three upgrades need three different keys");
    up.engineCurve = readUpgradeTable(u, "engineCurve");
    up.speedCurve = readUpgradeTable(u, "speedCurve");
    up.brakesCurve = readUpgradeTable(u, "brakesCurve");
    up.tyresCurve = readUpgradeTable(u, "tyresCurve");
    d.upgrades = std::move(up);
}

// Each reader fills its own members, so the order of the calls doesn't change the result, only
// which of several errors is met first.
BikeDescription readBike(const JsonReader& root) {
    if (!root.json().is_object()) root.failHere("expected an object");
    BikeDescription d;
    d.name = root.text("name");
    if (d.name.empty()) root.fail("name", "expected non-empty text");
    readBody(root, d);
    readParts(root, d);
    readRider(root, d);
    readWheels(root, d);
    readSetting(root, d.setting);
    readEngine(root, d);
    readUpgrades(root, d);
    if (root.has("police")) d.police = readPoliceKit(root.child("police"));
    return d;
}

} // namespace

LoadResult<BikeDescription> parseBikeDescription(const std::string& jsonText, const std::string& fileName) {
    return parseDocument<BikeDescription>(jsonText, fileName, readBike);
}

LoadResult<BikeDescription> loadBikeDescription(const std::string& path) {
    return loadDocument<BikeDescription>(path, readBike);
}

} // namespace skid
