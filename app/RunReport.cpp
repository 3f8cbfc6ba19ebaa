#include "app/RunReport.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace skid {

std::string toJson(const RunReport& r) {
    nlohmann::json j;
    j["frames"] = r.frames;
    j["simulatedSeconds"] = r.simulatedSeconds;
    j["wallSeconds"] = r.wallSeconds;
    j["scene"] = r.scene;
    if (r.race) {
        j["level"] = r.race->level;
        j["kind"] = r.race->kind;
        j["result"] = r.race->result;
        j["position"] = r.race->position;
        j["raceTime"] = r.race->raceTime;
        j["coinsEarned"] = r.race->coinsEarned;
        j["stars"] = r.race->stars;
    } else if (r.raceTime) {
        j["raceTime"] = *r.raceTime;
    }
    if (r.race || !r.riders.empty()) {
        j["riders"] = nlohmann::json::array();
        for (const RiderReport& rider : r.riders) {
            j["riders"].push_back({{"name", rider.name},
                                   {"isPlayer", rider.isPlayer},
                                   {"currentIndex", rider.currentIndex},
                                   {"finished", rider.finished},
                                   {"resets", rider.resets},
                                   {"place", rider.place},
                                   {"raceTime", rider.raceTime ? nlohmann::json(*rider.raceTime) : nlohmann::json()}});
        }
    }
    if (r.menu) {
        const MenuReport& m = *r.menu;
        j["menu"] = {{"screen", m.screen},
                     {"coins", m.coins},
                     {"settings",
                      {{"music", m.music},
                       {"sound", m.sound},
                       {"controls", m.controls},
                       {"volumePercent", m.volumePercent},
                       {"graphics", m.graphics},
                       {"renderScalePercent", m.renderScalePercent},
                       {"tiltPercent", m.tiltPercent},
                       {"fullscreen", m.fullscreen},
                       {"touchButtons", m.touchButtons}}}};
    }
    if (r.firstFrameAt) j["firstFrameAt"] = *r.firstFrameAt;
    if (r.frameTimeMedianMs) j["frameTimeMedianMs"] = *r.frameTimeMedianMs;
    if (r.frameTimeP99Ms) j["frameTimeP99Ms"] = *r.frameTimeP99Ms;
    return j.dump(2);
}

bool writeReport(const RunReport& report, const std::string& path, std::string& error) {
    std::ofstream out(path, std::ios::trunc);
    if (!out) {
        error = "cannot open report file " + path;
        return false;
    }
    out << toJson(report) << '\n';
    out.close();
    if (!out) {
        error = "cannot write report file " + path;
        return false;
    }
    return true;
}

} // namespace skid
