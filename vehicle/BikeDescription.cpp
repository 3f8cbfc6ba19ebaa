#include "vehicle/BikeDescription.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace skid {

namespace {

using Json = nlohmann::json;

// Thrown inside the reader only; turned into the result's message at the entry point.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& field, const std::string& reason) {
    throw FieldError(field + ": " + reason);
}

float readFloat(const Json& j, const std::string& field) {
    if (!j.is_number()) fail(field, "expected a number");
    const double v = j.get<double>();
    if (!std::isfinite(v)) fail(field, "not a finite number");
    return static_cast<float>(v);
}

float readFloat(const Json& parent, const char* key, const std::string& field, float fallback) {
    if (!parent.contains(key)) return fallback;
    return readFloat(parent.at(key), field);
}

float positive(float v, const std::string& field) {
    if (!(v > 0.0f)) fail(field, "must be greater than 0");
    return v;
}

float nonNegative(float v, const std::string& field) {
    if (v < 0.0f) fail(field, "must not be negative");
    return v;
}

Vec3 readVec3(const Json& j, const std::string& field) {
    if (!j.is_array() || j.size() != 3) fail(field, "expected an array of 3 numbers");
    return Vec3(readFloat(j[0], field + "[0]"), readFloat(j[1], field + "[1]"), readFloat(j[2], field + "[2]"));
}

Vec4 readVec4(const Json& j, const std::string& field) {
    if (!j.is_array() || j.size() != 4) fail(field, "expected an array of 4 numbers");
    return Vec4(readFloat(j[0], field + "[0]"), readFloat(j[1], field + "[1]"), readFloat(j[2], field + "[2]"),
                readFloat(j[3], field + "[3]"));
}

bool readBool(const Json& j, const std::string& field) {
    if (!j.is_boolean()) fail(field, "expected true or false");
    return j.get<bool>();
}

const Json& required(const Json& parent, const char* key, const std::string& field) {
    if (!parent.is_object() || !parent.contains(key)) fail(field, "missing");
    return parent.at(key);
}

void readBody(const Json& root, BikeDescription& d) {
    const Json& body = required(root, "body", "body");
    d.mass = positive(readFloat(required(body, "mass", "body.mass"), "body.mass"), "body.mass");
    d.drag = nonNegative(readFloat(body, "drag", "body.drag", d.drag), "body.drag");
    d.angularDrag = nonNegative(readFloat(body, "angularDrag", "body.angularDrag", d.angularDrag), "body.angularDrag");
    if (body.contains("interpolate")) d.interpolate = readBool(body.at("interpolate"), "body.interpolate");
    const Json& boxes = required(body, "colliders", "body.colliders");
    if (!boxes.is_array() || boxes.empty()) fail("body.colliders", "expected a non-empty array of boxes");
    for (size_t i = 0; i < boxes.size(); ++i) {
        const std::string f = "body.colliders[" + std::to_string(i) + "]";
        BikeDescription::Box box;
        box.size = readVec3(required(boxes[i], "size", f + ".size"), f + ".size");
        if (!(box.size.x > 0.0f && box.size.y > 0.0f && box.size.z > 0.0f)) fail(f + ".size", "every edge must be greater than 0");
        box.center = readVec3(required(boxes[i], "center", f + ".center"), f + ".center");
        d.colliders.push_back(box);
    }
}

void readParts(const Json& root, BikeDescription& d) {
    const Json& parts = required(root, "parts", "parts");
    const auto part = [&](const char* key) {
        return readVec3(required(parts, key, std::string("parts.") + key), std::string("parts.") + key);
    };
    d.mainBody = part("MainBody");
    d.bikeSteer = part("bikeSteer");
    d.axleFront = part("AxleFront");
    d.axleBack = part("AxleBack");
    d.bikerMan = part("bikerMan");
    if (parts.contains("cameraSwitchView")) {
        const Json& views = parts.at("cameraSwitchView");
        if (!views.is_array()) fail("parts.cameraSwitchView", "expected an array of positions");
        for (size_t i = 0; i < views.size(); ++i)
            d.cameraViews.push_back(readVec3(views[i], "parts.cameraSwitchView[" + std::to_string(i) + "]"));
    }
}

void readWheels(const Json& root, BikeDescription& d) {
    if (!root.contains("wheels")) return;
    const Json& w = root.at("wheels");
    if (!w.is_object()) fail("wheels", "expected an object");
    for (const auto& [key, value] : w.items()) {
        const std::string f = "wheels." + key;
        if (key == "Radius") d.wheels.Radius = positive(readFloat(value, f), f);
        else if (key == "Weight") d.wheels.Weight = positive(readFloat(value, f), f);
        else if (key == "Distance") d.wheels.Distance = positive(readFloat(value, f), f);
        else fail(f, "unknown field");
    }
}

void readHitGround(const Json& j, BikeSetting& s) {
    if (!j.is_array()) fail("setting.hitGround", "expected an array of surfaces");
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string f = "setting.hitGround[" + std::to_string(i) + "]";
        HitGround h;
        if (j[i].contains("tag")) {
            if (!j[i].at("tag").is_string()) fail(f + ".tag", "expected text");
            h.tag = j[i].at("tag").get<std::string>();
        }
        if (j[i].contains("grounded")) h.grounded = readBool(j[i].at("grounded"), f + ".grounded");
        if (j[i].contains("brakeColor")) h.brakeColor = readVec4(j[i].at("brakeColor"), f + ".brakeColor");
        s.hitGround.push_back(h);
    }
}

std::vector<float> readGears(const Json& j) {
    if (!j.is_array() || j.size() < 2) fail("setting.gears", "expected reverse and at least one forward ratio");
    std::vector<float> gears;
    for (size_t i = 0; i < j.size(); ++i) gears.push_back(readFloat(j[i], "setting.gears[" + std::to_string(i) + "]"));
    if (!(gears[0] < 0.0f)) fail("setting.gears[0]", "the reverse ratio must be negative");
    for (size_t i = 1; i < gears.size(); ++i)
        if (!(gears[i] > 0.0f)) fail("setting.gears[" + std::to_string(i) + "]", "forward ratios must be positive");
    return gears;
}

// Overrides of the settings record's values, by their own names; anything else is a typo.
void readSetting(const Json& root, BikeSetting& s) {
    if (!root.contains("setting")) return;
    const Json& j = root.at("setting");
    if (!j.is_object()) fail("setting", "expected an object");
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
    for (const auto& [key, value] : j.items()) {
        const std::string f = "setting." + key;
        if (auto it = positives.find(key); it != positives.end()) *it->second = positive(readFloat(value, f), f);
        else if (key == "shiftCentre") s.shiftCentre = readVec3(value, f);
        else if (key == "automaticGear") s.automaticGear = readBool(value, f);
        else if (key == "showNormalGizmos") s.showNormalGizmos = readBool(value, f);
        else if (key == "gears") s.gears = readGears(value);
        else if (key == "hitGround") readHitGround(value, s);
        else fail(f, "unknown field");
    }
    if (!(s.shiftDownRPM < s.shiftUpRPM)) fail("setting.shiftDownRPM", "must be below shiftUpRPM");
}

} // namespace

BikeDescriptionResult parseBikeDescription(const std::string& jsonText, const std::string& fileName) {
    BikeDescriptionResult result;
    const Json root = Json::parse(jsonText, nullptr, false);
    if (root.is_discarded()) {
        result.error = fileName + ": (document): not valid JSON";
        return result;
    }
    try {
        BikeDescription d;
        if (!root.is_object()) fail("(document)", "expected an object");
        const Json& name = required(root, "name", "name");
        if (!name.is_string() || name.get<std::string>().empty()) fail("name", "expected non-empty text");
        d.name = name.get<std::string>();
        readBody(root, d);
        readParts(root, d);
        readWheels(root, d);
        readSetting(root, d.setting);
        result.description = std::move(d);
    } catch (const FieldError& e) {
        result.error = fileName + ": " + e.what();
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
