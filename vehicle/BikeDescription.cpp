#include "vehicle/BikeDescription.h"

#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/JsonReader.h"
#include "vehicle/BikeEngine.h"

namespace skid {

namespace {

float positive(const JsonReader& at, std::string_view key, float v) {
    if (!(v > 0.0f)) at.fail(key, "must be greater than 0");
    return v;
}

float nonNegative(const JsonReader& at, std::string_view key, float v) {
    if (v < 0.0f) at.fail(key, "must not be negative");
    return v;
}

void readBody(const JsonReader& root, BikeDescription& d) {
    const JsonReader body = root.child("body");
    d.mass = positive(body, "mass", body.number("mass"));
    d.drag = nonNegative(body, "drag", body.number("drag", d.drag));
    d.angularDrag = nonNegative(body, "angularDrag", body.number("angularDrag", d.angularDrag));
    d.interpolate = body.boolean("interpolate", d.interpolate);
    const JsonReader boxes = body.child("colliders");
    if (boxes.size() == 0) boxes.failHere("expected a non-empty array of boxes");
    for (size_t i = 0; i < boxes.size(); ++i) {
        const JsonReader box = boxes.element(i);
        BikeDescription::Box b;
        b.size = box.vec3("size");
        if (!(b.size.x > 0.0f && b.size.y > 0.0f && b.size.z > 0.0f)) box.fail("size", "every edge must be greater than 0");
        b.center = box.vec3("center");
        d.colliders.push_back(b);
    }
}

void readParts(const JsonReader& root, BikeDescription& d) {
    const JsonReader parts = root.child("parts");
    d.mainBody = parts.vec3("MainBody");
    d.bikeSteer = parts.vec3("bikeSteer");
    d.axleFront = parts.vec3("AxleFront");
    d.axleBack = parts.vec3("AxleBack");
    d.bikerMan = parts.vec3("bikerMan");
    if (!parts.has("cameraSwitchView")) return;
    const JsonReader views = parts.child("cameraSwitchView");
    for (size_t i = 0; i < views.size(); ++i) d.cameraViews.push_back(views.element(i).asVec3());
}

void readWheels(const JsonReader& root, BikeDescription& d) {
    if (!root.has("wheels")) return;
    const JsonReader w = root.child("wheels");
    for (const std::string& key : w.keys()) {
        float* field = key == "Radius" ? &d.wheels.Radius : key == "Weight" ? &d.wheels.Weight
                     : key == "Distance" ? &d.wheels.Distance : nullptr;
        if (!field) w.fail(key, "unknown field");
        *field = positive(w, key, w.number(key));
    }
}

void readHitGround(const JsonReader& list, BikeSetting& s) {
    for (size_t i = 0; i < list.size(); ++i) {
        const JsonReader entry = list.element(i);
        HitGround h;
        h.tag = entry.text("tag", h.tag);
        h.grounded = entry.boolean("grounded", h.grounded);
        if (entry.has("brakeColor")) h.brakeColor = entry.vec4("brakeColor");
        s.hitGround.push_back(h);
    }
}

std::vector<float> readGears(const JsonReader& list) {
    if (list.size() < 2) list.failHere("expected reverse and at least one forward ratio");
    std::vector<float> gears;
    for (size_t i = 0; i < list.size(); ++i) gears.push_back(list.element(i).asNumber());
    if (!(gears[0] < 0.0f)) list.element(0).failHere("the reverse ratio must be negative");
    for (size_t i = 1; i < gears.size(); ++i)
        if (!(gears[i] > 0.0f)) list.element(i).failHere("forward ratios must be positive");
    return gears;
}

// Overrides of the settings record's values, by their own names; anything else is a typo.
void readSetting(const JsonReader& root, BikeSetting& s) {
    if (!root.has("setting")) return;
    const JsonReader j = root.child("setting");
    const std::map<std::string, float*> positives = {
        {"maxWheelie", &s.maxWheelie},     {"speedWheelie", &s.speedWheelie},
        {"slipBrake", &s.slipBrake},       {"springs", &s.springs},
        {"dampers", &s.dampers},           {"bikePower", &s.bikePower},
        {"shiftPower", &s.shiftPower},     {"brakePower", &s.brakePower},
        {"maxSteerAngle", &s.maxSteerAngle}, {"maxTurn", &s.maxTurn},
        {"shiftDownRPM", &s.shiftDownRPM}, {"shiftUpRPM", &s.shiftUpRPM},
        {"idleRPM", &s.idleRPM},           {"stiffness", &s.stiffness},
        {"LimitBackwardSpeed", &s.LimitBackwardSpeed}, {"LimitForwardSpeed", &s.LimitForwardSpeed},
    };
    for (const std::string& key : j.keys()) {
        if (auto it = positives.find(key); it != positives.end()) *it->second = positive(j, key, j.number(key));
        else if (key == "shiftCentre") s.shiftCentre = j.vec3(key);
        else if (key == "automaticGear") s.automaticGear = j.boolean(key);
        else if (key == "showNormalGizmos") s.showNormalGizmos = j.boolean(key);
        else if (key == "gears") s.gears = readGears(j.child(key));
        else if (key == "hitGround") readHitGround(j.child(key), s);
        else j.fail(key, "unknown field");
    }
    if (!(s.shiftDownRPM < s.shiftUpRPM)) j.fail("shiftDownRPM", "must be below shiftUpRPM");
    // The limiter holds the rpm at exactly its drop value, which never passes a higher
    // up-shift point: the automatic gearbox would stay in its gear however fast the bike went.
    if (!(s.shiftUpRPM < BikeEngine::kRPMAfterCeiling))
        j.fail("shiftUpRPM", "must be below " + std::to_string(static_cast<int>(BikeEngine::kRPMAfterCeiling)) +
                                 ", the rpm the rev limiter drops to");
}

// The torque curve: "engine": {"efficiencyTable": [...], "efficiencyTableStep": 250}.
void readEngine(const JsonReader& root, BikeDescription& d) {
    if (!root.has("engine")) return;
    const JsonReader j = root.child("engine");
    for (const std::string& key : j.keys()) {
        if (key == "efficiencyTableStep") {
            d.efficiencyTableStep = positive(j, key, j.number(key));
        } else if (key == "efficiencyTable") {
            const JsonReader list = j.child(key);
            if (list.size() == 0) list.failHere("expected a non-empty array of torque factors");
            std::vector<float> table;
            for (size_t i = 0; i < list.size(); ++i) {
                const float v = list.element(i).asNumber();
                if (v < 0.0f) list.element(i).failHere("must not be negative");
                table.push_back(v);
            }
            d.efficiencyTable = std::move(table);
        } else {
            j.fail(key, "unknown field");
        }
    }
}

} // namespace

BikeDescriptionResult parseBikeDescription(const std::string& jsonText, const std::string& fileName) {
    BikeDescriptionResult result;
    const nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, false);
    if (doc.is_discarded()) {
        result.error = fileName + ": (document): not valid JSON";
        return result;
    }
    try {
        const JsonReader root(doc, fileName);
        if (!doc.is_object()) root.failHere("expected an object");
        BikeDescription d;
        d.name = root.text("name");
        if (d.name.empty()) root.fail("name", "expected non-empty text");
        readBody(root, d);
        readParts(root, d);
        readWheels(root, d);
        readSetting(root, d.setting);
        readEngine(root, d);
        if (root.has("police")) d.police = readPoliceKit(root.child("police"));
        result.description = std::move(d);
    } catch (const DataFileRefused& e) {
        result.error = e.error.message();
    }
    return result;
}

BikeDescriptionResult loadBikeDescription(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        BikeDescriptionResult r;
        r.error = path + ": (file): cannot be opened";
        return r;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseBikeDescription(text.str(), path);
}

} // namespace skid
