/*
 * Ties each achievement to its settings key, title, saved flag and struct member in one table,
 * which the lookup, the title map and the settings reader all work from. Parsing a document and
 * loading a file both end in readAchievements, which fills a fresh struct through the table's
 * member pointers and complains about a document whose keys do not match the table exactly.
 */
#include "progress/myAchievements.h"

#include <algorithm>
#include <set>

#include "frontend/SavedRecord.h"
#include "platform/core/JsonFile.h"

namespace skid {

namespace record = SavedRecord;

const std::array<myAchievements::Entry, 10>& myAchievements::list() {
    using A = Achievement;
    using M = myAchievements;
    // Rows must stand in the enum's order, because entry() uses the enum's value as the index:
    // FlyHigh has the value 8, so it has to be the ninth row.
    static const std::array<Entry, 10> kList{{
        {A::GetSetGo, "achievement_get_set_go", "GET SET GO!", record::GetSetGoReported, &M::achievement_get_set_go},
        {A::ExpertRider, "achievement_expert_rider", "EXPERT RIDER", record::ExpertRiderReported,
         &M::achievement_expert_rider},
        {A::StreetChamp, "achievement_street_champ", "STREET CHAMP", record::StreetChampReported,
         &M::achievement_street_champ},
        {A::KaChing, "achievement_kaching", "KA CHING!", record::KaChingReported, &M::achievement_kaching},
        {A::BikeKeeper, "achievement_bike_keeper", "BIKE KEEPER", record::BikeKeeperReported,
         &M::achievement_bike_keeper},
        {A::BigShot, "achievement_big_shot", "BIG SHOT", record::BigShotReported, &M::achievement_big_shot},
        {A::RacingChamp, "achievement_racing_champ", "RACING CHAMP", record::RacingChampReported,
         &M::achievement_racing_champ},
        {A::MarvellousMales, "achievement_marvellous_males", "MARVELLOUS MALES", record::MarvellousMalesReported,
         &M::achievement_marvellous_males},
        {A::FlyHigh, "achievement_fly_high", "FLY HIGH", record::FlyHighReported, &M::achievement_fly_high},
        {A::LikeTheWind, "achievement_like_the_wind", "LIKE THE WIND", record::LikeTheWindReported,
         &M::achievement_like_the_wind},
    }};
    return kList;
}

const myAchievements::Entry& myAchievements::entry(Achievement which) {
    return list()[static_cast<size_t>(which)];
}

std::map<std::string, std::string> myAchievements::titlesById() const {
    std::map<std::string, std::string> titles;
    // Relies on distinct identifiers: two equal ones would share a map slot and the later title
    // would win. A default-built struct, with ten empty identifiers, gives a map of one entry.
    for (const Entry& e : list()) titles[this->*e.field] = std::string(e.title);
    return titles;
}

namespace {

myAchievements readAchievements(const JsonReader& root) {
    if (!root.json().is_object()) root.failHere("expected an object");
    const JsonReader ids = root.child("identifiers");
    if (!ids.json().is_object()) ids.failHere("expected an object of the ten identifiers");
    myAchievements a;
    std::set<std::string> seen;
    for (const myAchievements::Entry& e : myAchievements::list()) {
        std::string id = ids.text(e.constant);
        if (id.empty()) ids.fail(e.constant, "expected a non-empty identifier");
        // insert() copies the identifier and reports false when it was already there, so the
        // complaint names the later of the two in table order. The copy also leaves id free to be
        // moved below.
        if (!seen.insert(id).second) ids.fail(e.constant, "the same identifier as another achievement");
        a.*e.field = std::move(id);
    }
    // The loop above looks up only the ten known keys; without this reverse pass a surplus or
    // misspelt extra key would go unnoticed.
    for (const std::string& key : ids.keys())
        if (std::none_of(myAchievements::list().begin(), myAchievements::list().end(),
                         [&](const myAchievements::Entry& e) { return e.constant == key; }))
            ids.fail(key, "not one of the ten achievements");
    return a;
}

} // namespace

LoadResult<myAchievements> myAchievements::parse(const nlohmann::json& doc, const std::string& file) {
    return readDocument<myAchievements>(doc, file, readAchievements);
}

LoadResult<myAchievements> myAchievements::loadFile(const std::string& path) {
    return loadDocument<myAchievements>(path, readAchievements);
}

} // namespace skid
