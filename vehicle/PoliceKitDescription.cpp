/*
 * Turns the "police" section of a bike description into a PoliceKitDescription. Each record starts
 * from its default values and the fields present overwrite them, so a section may name just what
 * it changes. Every object is first checked for unknown keys, and a refused field ends the reading
 * with an exception, so no half-read description is returned.
 */
#include "vehicle/PoliceKitDescription.h"

#include <string>

#include "platform/core/JsonReader.h"
#include "vehicle/BikeLimits.h"

namespace skid {

namespace {

Vec4 colour(const JsonReader& at, std::string_view key, const Vec4& fallback) {
    return at.has(key) ? at.vec4(key, BikeLimits::colour) : fallback;
}

// A misspelled key such as "flashrate" is refused here instead of silently leaving the default. A
// new field must be added to its caller's list as well as read.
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
    // Both "wail" and a missing field leave the sweep that SirenDesign starts with.
    const std::string sweep = at.text("sweep", "wail");
    if (sweep == "yelp") s.sweep = SirenDesign::Sweep::Yelp;
    else if (sweep != "wail") at.fail("sweep", "expected \"wail\" or \"yelp\"");
    s.seconds = at.number("seconds", s.seconds, BikeLimits::sirenSeconds);
    s.sweepHz = at.number("sweepHz", s.sweepHz, BikeLimits::sirenSweep);
    s.lowHz = at.number("lowHz", s.lowHz, BikeLimits::sirenPitch);
    s.highHz = at.number("highHz", s.highHz, BikeLimits::sirenPitch);
    s.toneHz = at.number("toneHz", s.toneHz, BikeLimits::sirenPitch);
    // Compares the values after defaults are filled in, so giving lowHz alone can fail against the
    // default highHz. Equal pitches are refused too.
    if (!(s.lowHz < s.highHz)) at.fail("lowHz", "must be below highHz");
    return s;
}

} // namespace

PoliceKitDescription readPoliceKit(const JsonReader& section) {
    onlyKnown(section, {"livery", "flashRate", "red", "blue", "lightIntensity", "lightRange",
                        "sirenVolume", "sirens"});
    PoliceKitDescription d;
    if (section.has("livery")) d.livery = readLivery(section.child("livery"));
    d.flashRate = section.number("flashRate", d.flashRate, BikeLimits::flashRate);
    d.red = section.vec3("red", d.red, BikeLimits::colour);
    d.blue = section.vec3("blue", d.blue, BikeLimits::colour);
    d.lightIntensity = section.number("lightIntensity", d.lightIntensity, BikeLimits::lightIntensity);
    d.lightRange = section.number("lightRange", d.lightRange, BikeLimits::lightRange);
    d.sirenVolume = section.number("sirenVolume", d.sirenVolume, BikeLimits::sirenVolume);
    if (section.has("sirens")) {
        const JsonReader list = section.child("sirens");
        // A given list replaces the default siren rather than adding to it: "sirens": [] gives a
        // silent bike, while leaving the field out keeps one siren.
        d.sirens.clear();
        for (size_t i = 0; i < list.size(BikeLimits::maxSirens); ++i) d.sirens.push_back(readSiren(list.element(i)));
    }
    return d;
}

} // namespace skid
