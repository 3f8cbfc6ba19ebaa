#pragma once
// The game's ten achievements. The identifiers are what the game-services platform assigned
// to them: settings, read from assets/data/achievements.json (placeholders until the game is
// registered with a platform), never literals in code. Each achievement has the title the
// game logs when its report succeeds and the flag key of the saved record that makes its
// report happen once per record.
#include <array>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/LoadResult.h"

namespace skid {

enum class Achievement {
    GetSetGo,
    ExpertRider,
    StreetChamp,
    KaChing,
    BikeKeeper,
    BigShot,
    RacingChamp,
    MarvellousMales,
    FlyHigh,
    LikeTheWind,
};

struct myAchievements {
    std::string achievement_get_set_go;
    std::string achievement_expert_rider;
    std::string achievement_street_champ;
    std::string achievement_kaching;
    std::string achievement_bike_keeper;
    std::string achievement_big_shot;
    std::string achievement_racing_champ;
    std::string achievement_marvellous_males;
    std::string achievement_fly_high;
    std::string achievement_like_the_wind;

    struct Entry {
        Achievement which;
        std::string_view constant;  // the field's name, also its key in the settings file
        std::string_view title;     // as logged on success: "Completed Achievement " + title
        std::string_view flagKey;   // saved record: non-zero once reported
        std::string myAchievements::*field;
    };
    static const std::array<Entry, 10>& list();
    static const Entry& entry(Achievement which);

    const std::string& id(Achievement which) const { return this->*entry(which).field; }
    // Identifier -> title, for a reporter that shows titles (the desktop toast).
    std::map<std::string, std::string> titlesById() const;

    // Every one of the ten must be present, non-empty and distinct; nothing else may be.
    static LoadResult<myAchievements> parse(const nlohmann::json& doc, const std::string& file);
    static LoadResult<myAchievements> loadFile(const std::string& path);
};

} // namespace skid
