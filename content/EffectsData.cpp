/*
 * Lays a JSON document over the effects' built-in settings. Each section reader takes its settings
 * by value, already holding the defaults, refuses unknown field names, then replaces field after
 * field, passing the current value as the fallback. Nested sections go through the section
 * template, which calls a reader only when the key is present. Both parse and loadFile end in
 * readEffects, so a document in memory and one on disk obey the same rules.
 */
#include "content/EffectsData.h"

#include <initializer_list>
#include <string_view>

#include "platform/core/JsonFile.h"

namespace skid {

namespace {

// The limits the readers share: lowest value, highest value and the unit. A limit that serves a
// single field is written at that field instead.
constexpr ValueRange kChannel{0.0, 1.0, ""};
// Reaches past 1, unlike a colour channel, so that a glow can be brighter than full white.
constexpr ValueRange kGlow{0.0, 4.0, ""};
constexpr ValueRange kShare{0.0, 1.0, ""};
constexpr ValueRange kGain{0.0, 20.0, ""};
constexpr ValueRange kSize{0.0, 20.0, "m"};
constexpr ValueRange kOffset{-5.0, 5.0, "m"};
// Starts at 0.01, so a duration read with this range cannot be zero; a field where zero is
// meaningful needs a range of its own, as hintSeconds has.
constexpr ValueRange kSeconds{0.01, 10.0, "s"};
constexpr ValueRange kAngle{0.0, 180.0, "degrees"};
constexpr ValueRange kSmallAngle{0.0, 10.0, "degrees"};
constexpr ValueRange kFovKick{0.0, 30.0, "degrees"};
constexpr ValueRange kSpeed{0.0, 400.0, "m/s"};
constexpr ValueRange kAcceleration{-50.0, 50.0, "m/s2"};
constexpr ValueRange kRate{0.0, 1000.0, "per second"};
constexpr ValueRange kHz{0.0, 100.0, "Hz"};
constexpr ValueRange kBikeSpeed{0.0, 1000.0, ""};  // the game's speed unit
constexpr ValueRange kIntensity{0.01, 100.0, ""};
constexpr ValueRange kPitch{0.1, 4.0, ""};
constexpr ValueRange kCount{0.0, 1000.0, ""};
constexpr ValueRange kStreaks{0.0, 64.0, ""};
constexpr ValueRange kDrown{0.0, 100.0, ""};

// Refuses any member not in `known`: a misspelt field would otherwise be silently ignored.
void only(const JsonReader& r, std::initializer_list<std::string_view> known) {
    // Comes before the walk over the keys, since a section given as a number or a list has no
    // field names to check.
    if (!r.json().is_object()) r.failHere("expected an object");
    for (const std::string& key : r.keys()) {
        bool listed = false;
        for (std::string_view k : known) listed = listed || key == k;
        // Fails on the key itself, so the error points at the misspelt field and not just at its
        // section.
        if (!listed) r.fail(key, "unknown field");
    }
}

// All three channels must lie in 0 to 1; an absent key gives the fallback.
Vec3 colour3(const JsonReader& r, std::string_view key, const Vec3& fallback) { return r.vec3(key, fallback, kChannel); }

// The four-channel read is given no fallback, so the presence of the key is tested here first.
Vec4 colour4(const JsonReader& r, std::string_view key, const Vec4& fallback) {
    return r.has(key) ? r.vec4(key, kChannel) : fallback;
}

// Serves the exhaust, dust, sparks and debris alike. The defaults come from the caller, so
// {"rate": 50} under "dust" changes that one number and keeps the rest of the dust's own settings,
// not those of some common particle.
ParticleSettings readParticles(const JsonReader& r, ParticleSettings s) {
    only(r, {"rate", "lifetime", "startSpeed", "spread", "startSize", "endSize", "color", "gravity",
             "inheritVelocity", "maxParticles"});
    s.rate = r.number("rate", s.rate, kRate);
    s.lifetime = r.number("lifetime", s.lifetime, kSeconds);
    s.startSpeed = r.number("startSpeed", s.startSpeed, kSpeed);
    s.spread = r.number("spread", s.spread, kAngle);
    s.startSize = r.number("startSize", s.startSize, kSize);
    s.endSize = r.number("endSize", s.endSize, kSize);
    // The file calls this field "color" while the struct calls it startColor; the name list above
    // must hold the file's spelling.
    s.startColor = colour4(r, "color", s.startColor);
    s.gravity = r.vec3("gravity", s.gravity, kAcceleration);
    s.inheritVelocity = r.number("inheritVelocity", s.inheritVelocity, kShare);
    // At least 1: an effect is silenced through its rate or burst, not by an empty pool.
    s.maxParticles = r.integer("maxParticles", s.maxParticles, ValueRange{1.0, 2000.0, ""});
    return s;
}

// Reads an optional nested object. An absent key returns the fallback untouched, and an empty
// object does the same in effect, since each field in it falls back. The reader gets the child, so
// its errors concern the nested fields.
template <class T, class Read>
T section(const JsonReader& r, std::string_view key, T fallback, Read&& read) {
    return r.has(key) ? read(r.child(key), std::move(fallback)) : fallback;
}

BrakeLampLook readBrakeLamp(const JsonReader& r, BrakeLampLook b) {
    only(r, {"lightColor", "range", "spotAngle", "tilt", "fullIntensity", "glassLit", "glassDark", "glassGlow",
             "haloSize", "haloColor"});
    b.lightColor = colour3(r, "lightColor", b.lightColor);
    b.range = r.number("range", b.range, kSize);
    b.spotAngle = r.number("spotAngle", b.spotAngle, kAngle);
    // Signed, unlike the other angles here, so the lamp can tilt either way from level.
    b.tilt = r.number("tilt", b.tilt, ValueRange{-90.0, 90.0, "degrees"});
    b.fullIntensity = r.number("fullIntensity", b.fullIntensity, kIntensity);
    b.glassLit = colour4(r, "glassLit", b.glassLit);
    b.glassDark = colour4(r, "glassDark", b.glassDark);
    b.glassGlow = r.vec3("glassGlow", b.glassGlow, kGlow);
    b.haloSize = r.number("haloSize", b.haloSize, kSize);
    b.haloColor = colour4(r, "haloColor", b.haloColor);
    return b;
}

BoostLook readBoost(const JsonReader& r, BoostLook b) {
    only(r, {"flameLength", "flameRadius", "flameCore", "flameTip", "flicker", "flickerHz", "exhaust"});
    b.flameLength = r.number("flameLength", b.flameLength, kSize);
    b.flameRadius = r.number("flameRadius", b.flameRadius, kSize);
    b.flameCore = colour4(r, "flameCore", b.flameCore);
    b.flameTip = colour4(r, "flameTip", b.flameTip);
    b.flicker = r.number("flicker", b.flicker, kShare);
    b.flickerHz = r.number("flickerHz", b.flickerHz, kHz);
    // Passes the boost's own exhaust settings on as the defaults, so a file may change a single
    // particle field two levels down.
    b.exhaust = section(r, "exhaust", b.exhaust, readParticles);
    return b;
}

DustLook readDust(const JsonReader& r, DustLook d) {
    only(r, {"contactHeight", "particles"});
    // May be negative, which the size range would refuse.
    d.contactHeight = r.number("contactHeight", d.contactHeight, kOffset);
    d.particles = section(r, "particles", d.particles, readParticles);
    return d;
}

// Mixes two kinds of amount: the bursts are whole counts, while slideSparks is a rate per second.
// slideSpeed is in the game's speed unit, not in metres per second like a particle's startSpeed.
CrashLook readCrash(const JsonReader& r, CrashLook c) {
    only(r, {"sparks", "sparkBurst", "slideSparks", "slideSpeed", "debris", "debrisBurst"});
    c.sparks = section(r, "sparks", c.sparks, readParticles);
    c.sparkBurst = r.integer("sparkBurst", c.sparkBurst, kCount);
    c.slideSparks = r.number("slideSparks", c.slideSparks, kRate);
    c.slideSpeed = r.number("slideSpeed", c.slideSpeed, kBikeSpeed);
    c.debris = section(r, "debris", c.debris, readParticles);
    c.debrisBurst = r.integer("debrisBurst", c.debrisBurst, kCount);
    return c;
}

SkidmarkLook readSkidmarks(const JsonReader& r, SkidmarkLook s) {
    only(r, {"color", "darkness"});
    s.color = colour3(r, "color", s.color);
    // Uses the gain range up to 20, so this is not limited to a 0 to 1 share.
    s.darkness = r.number("darkness", s.darkness, kGain);
    return s;
}

// Holds two from/full pairs, for shake and wind, each of which must rise. A new field needs its
// name in the list below as well as a read line, or files that use it are refused.
SpeedFeelLook readSpeed(const JsonReader& r, SpeedFeelLook s) {
    only(r, {"shakeFrom", "shakeFull", "shakeDegrees", "shakeHz", "kickDegrees", "boostDegrees", "kickSeconds",
             "streaks", "streakLength", "streakWidth", "streakRadius", "streakColor", "streaksOnLowPreset",
             "windFrom", "windFull", "windVolume", "windPitchLow", "windPitchHigh"});
    s.shakeFrom = r.number("shakeFrom", s.shakeFrom, kBikeSpeed);
    s.shakeFull = r.number("shakeFull", s.shakeFull, kBikeSpeed);
    // Tested once both values are settled, so a file that sets only shakeFrom is still measured
    // against the built-in shakeFull. Equal values are refused too: from 100 to 100 leaves no span
    // between start and full. The negated form also refuses a NaN, for which any comparison is
    // false.
    if (!(s.shakeFull > s.shakeFrom)) r.fail("shakeFull", "must be above shakeFrom");
    s.shakeDegrees = r.number("shakeDegrees", s.shakeDegrees, kSmallAngle);
    s.shakeHz = r.number("shakeHz", s.shakeHz, kHz);
    s.kickDegrees = r.number("kickDegrees", s.kickDegrees, kFovKick);
    s.boostDegrees = r.number("boostDegrees", s.boostDegrees, kFovKick);
    s.kickSeconds = r.number("kickSeconds", s.kickSeconds, kSeconds);
    s.streaks = r.integer("streaks", s.streaks, kStreaks);
    s.streakLength = r.number("streakLength", s.streakLength, kSize);
    s.streakWidth = r.number("streakWidth", s.streakWidth, kSize);
    s.streakRadius = r.number("streakRadius", s.streakRadius, kSize);
    s.streakColor = colour4(r, "streakColor", s.streakColor);
    s.streaksOnLowPreset = r.boolean("streaksOnLowPreset", s.streaksOnLowPreset);
    s.windFrom = r.number("windFrom", s.windFrom, kBikeSpeed);
    s.windFull = r.number("windFull", s.windFull, kBikeSpeed);
    // The same rule as for the shake pair, and again the error names the upper field even when the
    // file set only the lower one.
    if (!(s.windFull > s.windFrom)) r.fail("windFull", "must be above windFrom");
    s.windVolume = r.number("windVolume", s.windVolume, kShare);
    s.windPitchLow = r.number("windPitchLow", s.windPitchLow, kPitch);
    s.windPitchHigh = r.number("windPitchHigh", s.windPitchHigh, kPitch);
    return s;
}

TouchButtonsLook readTouchButtons(const JsonReader& r, TouchButtonsLook t) {
    only(r, {"show", "idleSeconds", "idleAlpha", "fadeSeconds", "hintSeconds", "hintFadeSeconds"});
    // The text read has no fallback, so an absent key must skip it to keep the default. The match
    // is exact: "Always" with a capital is refused.
    if (r.has("show")) {
        const std::string show = r.text("show");
        if (show == "onceTouched") t.show = TouchButtonsShow::OnceTouched;
        else if (show == "always") t.show = TouchButtonsShow::Always;
        else r.fail("show", "must be \"onceTouched\" or \"always\"");
    }
    t.idleSeconds = r.number("idleSeconds", t.idleSeconds, kSeconds);
    t.idleAlpha = r.number("idleAlpha", t.idleAlpha, kShare);
    t.fadeSeconds = r.number("fadeSeconds", t.fadeSeconds, kSeconds);
    // May be 0, unlike the neighbouring times, which start at 0.01.
    t.hintSeconds = r.number("hintSeconds", t.hintSeconds, ValueRange{0.0, 60.0, "s"});
    t.hintFadeSeconds = r.number("hintFadeSeconds", t.hintFadeSeconds, kSeconds);
    return t;
}

// The file's sections are flat, but brakeLamp, boost, dust and crash land together in the bike
// part of the result. A new section needs both its name in this list and a line that reads it.
EffectsData readEffects(const JsonReader& doc) {
    only(doc, {"brakeLamp", "boost", "dust", "crash", "skidmarks", "speed", "sunOutshinesLamps", "touchButtons"});
    EffectsData d;
    d.bike.brakeLamp = section(doc, "brakeLamp", d.bike.brakeLamp, readBrakeLamp);
    d.bike.boost = section(doc, "boost", d.bike.boost, readBoost);
    d.bike.dust = section(doc, "dust", d.bike.dust, readDust);
    d.bike.crash = section(doc, "crash", d.bike.crash, readCrash);
    d.skidmarks = section(doc, "skidmarks", d.skidmarks, readSkidmarks);
    d.speed = section(doc, "speed", d.speed, readSpeed);
    // A bare number at the top level, not a section, so it is read directly with its default as
    // the fallback.
    d.sunOutshinesLamps = doc.number("sunOutshinesLamps", d.sunOutshinesLamps, kDrown);
    d.touchButtons = section(doc, "touchButtons", d.touchButtons, readTouchButtons);
    return d;
}

} // namespace

// Takes JSON that is already parsed, together with the file name to go with it.
LoadResult<EffectsData> EffectsData::parse(const nlohmann::json& doc, const std::string& file) {
    return readDocument<EffectsData>(doc, file, readEffects);
}

LoadResult<EffectsData> EffectsData::loadFile(const std::string& path) { return loadDocument<EffectsData>(path, readEffects); }

} // namespace skid
