#include "content/GarageCatalogue.h"

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "frontend/SavedRecord.h"
#include "platform/core/JsonReader.h"

namespace skid {

namespace {

int checkedPrice(const JsonReader& at, std::string_view key, int v) {
    if (v < 0 || v > GarageCatalogue::kMaxPrice)
        at.fail(key, "must lie within 0 ... " + std::to_string(GarageCatalogue::kMaxPrice) + " coins, found " +
                         std::to_string(v));
    return v;
}

int price(const JsonReader& at, std::string_view key) { return checkedPrice(at, key, at.integer(key)); }

int price(const JsonReader& element) { return checkedPrice(element, {}, element.asInteger()); }

std::string name(const JsonReader& at) {
    std::string n = at.text("name");
    if (n.empty()) at.fail("name", "expected a name");
    if (n.size() > GarageCatalogue::kMaxNameLength)
        at.fail("name", "must be at most " + std::to_string(GarageCatalogue::kMaxNameLength) + " characters");
    return n;
}

Vec4 colour(const JsonReader& at, std::string_view key, Vec4 fallback) {
    if (!at.has(key)) return fallback;
    const Vec4 c = at.vec4(key);
    for (int i = 0; i < 4; ++i)
        if (c[i] < 0.0f || c[i] > 1.0f) at.fail(key, "each channel must lie within 0 ... 1");
    return c;
}

// Every key the catalogue names, with where it was named: no two items may share one, and
// none may be a key the record uses for something else.
class KeyRegister {
public:
    void add(const JsonReader& at, std::string_view field, const std::string& key) {
        if (key.empty()) at.fail(field, "expected the name of a saved key");
        if (reserved(key)) at.fail(field, "\"" + key + "\" is a key of the saved record's own");
        const auto [it, fresh] = seen_.emplace(key, at.fieldPath(field));
        if (!fresh) at.fail(field, "\"" + key + "\" is also the key of " + it->second);
    }

private:
    static bool reserved(const std::string& key) {
        namespace R = SavedRecord;
        for (std::string_view fixed : {R::Money, R::FirstRunDone, R::SoundOff, R::Controls, R::FirstPlaces,
                                       R::NoCrashWins, R::AirTime, R::TopSpeedTime, R::GetSetGoReported,
                                       R::ExpertRiderReported, R::StreetChampReported, R::RacingChampReported,
                                       R::KaChingReported, R::BikeKeeperReported, R::BigShotReported,
                                       R::MarvellousMalesReported, R::FlyHighReported, R::LikeTheWindReported,
                                       R::PendingReward, R::AdConsent})
            if (key == fixed) return true;
        // "LV" + a level number + a suffix belongs to the level records.
        if (key.size() > 2 && key.starts_with("LV") && std::isdigit(static_cast<unsigned char>(key[2]))) return true;
        return false;
    }

    std::map<std::string, std::string> seen_;
};

void readUpgradeKeys(const nlohmann::json& bikeDoc, const std::string& bikeFile, GarageBike& b, KeyRegister& keys) {
    const JsonReader root(bikeDoc, bikeFile);
    const JsonReader k = root.child("upgrades").child("keys");
    b.engineKey = k.text("engine");
    b.brakesKey = k.text("brakes");
    b.tyresKey = k.text("tyres");
    keys.add(k, "engine", b.engineKey);
    keys.add(k, "brakes", b.brakesKey);
    keys.add(k, "tyres", b.tyresKey);
}

// A bike file is named by its plain name: nothing that could lead out of the bike folder.
bool plainName(const std::string& stem) {
    if (stem.empty() || stem.size() > 64) return false;
    for (const char ch : stem)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_' && ch != '-') return false;
    return true;
}

GarageBike readBike(const JsonReader& at, const std::map<std::string, nlohmann::json>& bikeFiles,
                    const std::string& bikeFolder, KeyRegister& keys, bool first) {
    GarageBike b;
    b.bike = at.text("bike");
    if (!plainName(b.bike)) at.fail("bike", "expected a bike file's name without \".json\" (letters, digits, _ and -)");
    const auto file = bikeFiles.find(b.bike);
    if (file == bikeFiles.end()) at.fail("bike", "\"" + b.bike + "\" is not a bike file of " + bikeFolder);
    b.name = name(at);
    b.price = price(at, "price");
    b.lockKey = at.text("lockKey", "");
    if (first && !b.lockKey.empty()) at.fail("lockKey", "the first bike is every new player's: it has no lock");
    if (!b.lockKey.empty()) keys.add(at, "lockKey", b.lockKey);
    const JsonReader ladder = at.child("upgradePrices");
    if (ladder.size() != b.upgradePrices.size()) ladder.failHere("expected three prices: level 0 to 1, 1 to 2, 2 to 3");
    for (size_t i = 0; i < b.upgradePrices.size(); ++i) b.upgradePrices[i] = price(ladder.element(i));
    if (at.has("colours")) {
        const JsonReader c = at.child("colours");
        b.colours.body = colour(c, "body", b.colours.body);
        b.colours.stripe = colour(c, "stripe", b.colours.stripe);
    }
    const std::string path = bikeFolder + "/" + b.bike + ".json";
    const BikeDescriptionResult d = parseBikeDescription(file->second.dump(), path);
    if (!d.ok()) at.fail("bike", "\"" + b.bike + "\" does not load: " + d.error);
    b.description = *d.description;
    readUpgradeKeys(file->second, path, b, keys);
    return b;
}

GarageRider readRider(const JsonReader& at, KeyRegister& keys, bool first) {
    GarageRider r;
    r.name = name(at);
    r.price = price(at, "price");
    r.key = at.text("key", "");
    if (first) {
        if (!r.key.empty() || r.price != 0) at.failHere("the first rider is every new player's: no key and no price");
    } else {
        keys.add(at, "key", r.key);
    }
    r.suit = colour(at, "suit", r.suit);
    return r;
}

GarageCatalogue readCatalogue(const JsonReader& doc, const std::map<std::string, nlohmann::json>& bikeFiles,
                              const std::string& bikeFolder) {
    if (!doc.json().is_object()) doc.failHere("expected an object");
    GarageCatalogue c;
    KeyRegister keys;
    const JsonReader bikes = doc.child("bikes");
    if (bikes.size() == 0 || bikes.size() > GarageCatalogue::kMaxBikes)
        bikes.failHere("needs 1 ... " + std::to_string(GarageCatalogue::kMaxBikes) + " bikes");
    for (size_t i = 0; i < bikes.size(); ++i) c.bikes.push_back(readBike(bikes.element(i), bikeFiles, bikeFolder, keys, i == 0));
    const JsonReader riders = doc.child("riders");
    if (riders.size() == 0 || riders.size() > GarageCatalogue::kMaxRiders)
        riders.failHere("needs 1 ... " + std::to_string(GarageCatalogue::kMaxRiders) + " riders");
    for (size_t i = 0; i < riders.size(); ++i) c.riders.push_back(readRider(riders.element(i), keys, i == 0));
    return c;
}

LoadResult<nlohmann::json> readJson(const std::string& path) {
    std::ifstream in(path);
    if (!in) return DataError{path, "", "cannot be opened"};
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded()) return DataError{path, "", "is not valid JSON"};
    return doc;
}

} // namespace

LoadResult<GarageCatalogue> GarageCatalogue::parse(const nlohmann::json& doc, const std::string& file,
                                                   const std::map<std::string, nlohmann::json>& bikeFiles,
                                                   const std::string& bikeFolder) {
    try {
        return readCatalogue(JsonReader(doc, file), bikeFiles, bikeFolder);
    } catch (const DataFileRefused& refused) {
        return refused.error;
    }
}

LoadResult<GarageCatalogue> GarageCatalogue::loadFile(const std::string& path, const std::string& bikeFolder) {
    const LoadResult<nlohmann::json> doc = readJson(path);
    if (!doc.ok()) return doc.error();
    // Only the bike files the catalogue names are read.
    std::map<std::string, nlohmann::json> bikeFiles;
    if (doc.value().is_object() && doc.value().contains("bikes") && doc.value()["bikes"].is_array())
        for (const nlohmann::json& b : doc.value()["bikes"])
            if (b.is_object() && b.contains("bike") && b["bike"].is_string()) {
                const std::string stem = b["bike"].get<std::string>();
                if (!plainName(stem)) continue;
                const LoadResult<nlohmann::json> bikeDoc = readJson(bikeFolder + "/" + stem + ".json");
                if (bikeDoc.ok()) bikeFiles.emplace(stem, bikeDoc.value());
            }
    return parse(doc.value(), path, bikeFiles, bikeFolder);
}

} // namespace skid
