/*
 * Scales a bike's power, top speed, brakes and tyre stiffness by upgrade level. Starting picks the
 * levels, from the preferences unless overwrite is set, stores the unscaled settings, logs the
 * results and applies them. UpdateStats() multiplies those stored values, so it can run again
 * after a level changes without compounding.
 */
#include "vehicle/Player_Skill.h"

#include <algorithm>
#include <charconv>

#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "vehicle/BikeControl.h"

namespace skid {

namespace {

constexpr int32_t kTopLevel = 3;

// A float as its shortest decimal text that reads back the same.
std::string decimal(float v) {
    char buf[48];
    // to_chars writes no terminating zero, so the returned end pointer sets the string's length.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

} // namespace

// The sign is tested before the cast, and a short table narrows the range: two entries accept
// levels 0 and 1 only.
bool Player_Skill::usable(int32_t level, const std::vector<float>& table) {
    return level >= 0 && level <= kTopLevel && static_cast<size_t>(level) < table.size();
}

void Player_Skill::onStart() {
    thisBC = gameObject().getComponent<BikeControl>();
    if (!thisBC) return;
    if (!overwrite) {
        const PrefsStore* prefs = engine().system<PrefsStore>();
        engineLevel = prefs ? prefs->readInt(ENPF_Name) : 0;
        brakesLevel = prefs ? prefs->readInt(BRPF_Name) : 0;
        tyresLevel = prefs ? prefs->readInt(TYPF_Name) : 0;
    }
    BikeSetting& s = thisBC->bikeSetting;
    // Captured before UpdateStats() overwrites them. With bikePower 120 and a factor of 1.5, each
    // call gives 180, not 180 and then 270.
    origBikePower = s.bikePower;
    origBikeTS = s.LimitForwardSpeed;
    origBikeBrakes = s.brakePower;
    origBikeTyres = s.stiffness;
    // A level past its table is reported instead of read, and the others still apply.
    if (usable(engineLevel, engineCurve) && usable(engineLevel, speedCurve)) {
        log("Multiplied engine power : " + decimal(engineCurve[static_cast<size_t>(engineLevel)] * origBikePower));
        log("Multiplied Top speed    : " + decimal(speedCurve[static_cast<size_t>(engineLevel)] * origBikeTS));
    } else {
        // One level drives both tables, so the shorter one sets the reported range: sizes 4 and 2
        // give "0 to 1".
        reportLevel("engine power and top speed", ENPF_Name, "engineLevel", engineLevel,
                    engineCurve.size() < speedCurve.size() ? engineCurve : speedCurve);
    }
    if (usable(brakesLevel, brakesCurve))
        log("Multiplied brakes power : " + decimal(brakesCurve[static_cast<size_t>(brakesLevel)] * origBikeBrakes));
    else
        reportLevel("brake power", BRPF_Name, "brakesLevel", brakesLevel, brakesCurve);
    if (usable(tyresLevel, tyresCurve))
        log("Multiplied tyre stiffnes: " + decimal(tyresCurve[static_cast<size_t>(tyresLevel)] * origBikeTyres));
    else
        reportLevel("tyre stiffness", TYPF_Name, "tyresLevel", tyresLevel, tyresCurve);
    UpdateStats();
}

void Player_Skill::UpdateStats() {
    if (!thisBC) return;
    BikeSetting& s = thisBC->bikeSetting;
    // Power and top speed change together or not at all; an unusable level leaves both as they
    // are.
    if (usable(engineLevel, engineCurve) && usable(engineLevel, speedCurve)) {
        s.bikePower = origBikePower * engineCurve[static_cast<size_t>(engineLevel)];
        s.LimitForwardSpeed = origBikeTS * speedCurve[static_cast<size_t>(engineLevel)];
    }
    if (usable(brakesLevel, brakesCurve)) s.brakePower = origBikeBrakes * brakesCurve[static_cast<size_t>(brakesLevel)];
    if (usable(tyresLevel, tyresCurve)) s.stiffness = origBikeTyres * tyresCurve[static_cast<size_t>(tyresLevel)];
}

void Player_Skill::reportLevel(const char* what, const std::string& key, const char* field, int32_t level,
                               const std::vector<float>& table) const {
    const std::string name = overwrite || key.empty() ? std::string(field) : "\"" + key + "\"";
    // An empty table is handled apart because size() - 1 would wrap round. Six entries still
    // report 3 as the top.
    const size_t top = std::min<size_t>(static_cast<size_t>(kTopLevel), table.empty() ? 0 : table.size() - 1);
    engine().log().warning("Upgrade level " + name + " is " + std::to_string(level) + ", not 0 to " +
                           std::to_string(top) + "; kept as designed: " + what);
}

} // namespace skid
