#include "vehicle/PoliceKitDescription.h"

#include <string>

#include "platform/core/JsonReader.h"

namespace skid {

namespace {

float positive(const JsonReader& at, std::string_view key, float v) {
    if (!(v > 0.0f)) at.fail(key, "must be greater than 0");
    return v;
}

Vec4 colour(const JsonReader& at, std::string_view key, const Vec4& fallback) {
    if (!at.has(key)) return fallback;
    const Vec4 c = at.vec4(key);
    if (glm::any(glm::lessThan(c, Vec4(0.0f))) || glm::any(glm::greaterThan(c, Vec4(1.0f))))
        at.fail(key, "every channel must be from 0 to 1");
    return c;
}

Vec3 light(const JsonReader& at, std::string_view key, const Vec3& fallback) {
    const Vec3 c = at.vec3(key, fallback);
    if (glm::any(glm::lessThan(c, Vec3(0.0f))) || glm::any(glm::greaterThan(c, Vec3(1.0f))))
        at.fail(key, "every channel must be from 0 to 1");
    return c;
}

void onlyKnown(const JsonReader& at, std::initializer_list<std::string_view> known) {
    for (const std::string& key : at.keys()) {
        bool found = false;
        for (std::string_view k : known) found = found || k == key;
        if (!found) at.fail(key, "unknown field");
    }
}

PoliceKitDescription::Livery readLivery(const JsonReader& at) {
    onlyKnown(at, {"body", "stripe", "suit", "helmet"});
    PoliceKitDescription::Livery l;
    l.body = colour(at, "body", l.body);
    l.stripe = colour(at, "stripe", l.stripe);
    l.suit = colour(at, "suit", l.suit);
    l.helmet = colour(at, "helmet", l.helmet);
    return l;
}

SirenDesign readSiren(const JsonReader& at) {
    onlyKnown(at, {"sweep", "seconds", "sweepHz", "lowHz", "highHz", "toneHz"});
    SirenDesign s;
    const std::string sweep = at.text("sweep", "wail");
    if (sweep == "yelp") s.sweep = SirenDesign::Sweep::Yelp;
    else if (sweep != "wail") at.fail("sweep", "expected \"wail\" or \"yelp\"");
    s.seconds = positive(at, "seconds", at.number("seconds", s.seconds));
    s.sweepHz = positive(at, "sweepHz", at.number("sweepHz", s.sweepHz));
    s.lowHz = positive(at, "lowHz", at.number("lowHz", s.lowHz));
    s.highHz = positive(at, "highHz", at.number("highHz", s.highHz));
    s.toneHz = positive(at, "toneHz", at.number("toneHz", s.toneHz));
    if (!(s.lowHz < s.highHz)) at.fail("lowHz", "must be below highHz");
    return s;
}

} // namespace

PoliceKitDescription readPoliceKit(const JsonReader& section) {
    onlyKnown(section, {"livery", "flashRate", "red", "blue", "lightIntensity", "lightRange",
                        "sirenVolume", "sirens"});
    PoliceKitDescription d;
    if (section.has("livery")) d.livery = readLivery(section.child("livery"));
    d.flashRate = positive(section, "flashRate", section.number("flashRate", d.flashRate));
    d.red = light(section, "red", d.red);
    d.blue = light(section, "blue", d.blue);
    d.lightIntensity = positive(section, "lightIntensity", section.number("lightIntensity", d.lightIntensity));
    d.lightRange = positive(section, "lightRange", section.number("lightRange", d.lightRange));
    d.sirenVolume = section.number("sirenVolume", d.sirenVolume);
    if (d.sirenVolume < 0.0f || d.sirenVolume > 1.0f) section.fail("sirenVolume", "must be from 0 to 1");
    if (section.has("sirens")) {
        const JsonReader list = section.child("sirens");
        d.sirens.clear();
        for (size_t i = 0; i < list.size(); ++i) d.sirens.push_back(readSiren(list.element(i)));
    }
    return d;
}

} // namespace skid
