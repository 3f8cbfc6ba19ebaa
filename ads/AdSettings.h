#pragma once
// The publisher's account data for the ad networks: the main network's four ad unit
// identifiers and its test devices, the video network's game identifier and the mediation
// service's application key. Settings, read at start from assets/data/ads.json (placeholders
// until the game is registered with the networks), handed to the managers when a scene builds
// them, never literals in code and never logged: a refusal names the field, not the value.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/LoadResult.h"

namespace skid {

struct AdSettings {
    std::string raceInterstitialUnit;
    std::string levelInterstitialUnit;
    std::string rewardedUnit;
    std::string doubleRewardUnit;
    std::vector<std::string> testDevices;  // every ad request names them
    std::string videoGameId;
    std::string mediationAppKey;

    static constexpr const char* fileName = "ads.json";

    static LoadResult<AdSettings> parse(const nlohmann::json& doc, const std::string& file);
    static LoadResult<AdSettings> loadFile(const std::string& path);
};

} // namespace skid
