/*
 * Turns the garage's JSON document into checked bikes and riders, or into an error that says where
 * the fault is. The bike index is loaded first, since the bikes must match it in number and order;
 * each bike then pulls in its own file for the ride data and the upgrade keys. One key register is
 * passed through all the bikes and then all the riders, so a key repeated anywhere between them is
 * caught. The readers report faults through fail and failHere and rely on those not returning, as
 * the lines after them use the checked values.
 */
#include "content/GarageCatalogue.h"

#include <map>

#include "content/DataIndex.h"
#include "content/GarageLimits.h"
#include "frontend/SavedRecord.h"
#include "platform/core/JsonFile.h"

namespace skid {

namespace {

using L = GarageLimits;

std::string name(const JsonReader& at) {
    std::string n = at.text("name");
    if (n.empty()) at.fail("name", "expected a name");
    if (n.size() > L::maxNameLength) at.fail("name", "must be at most " + std::to_string(L::maxNameLength) + " characters");
    return n;
}

// A missing key keeps the fallback, while a key that is present must hold four channels from 0 to
// 1.
Vec4 colour(const JsonReader& at, std::string_view key, Vec4 fallback) {
    return at.has(key) ? at.vec4(key, L::colourChannel) : fallback;
}

// Every key the catalogue names, with where it was named: no two items may share one, and
// none may be a key the record uses for something else.
class KeyRegister {
public:
    // Refuses an empty key, then a reserved one, then a repeat. emplace leaves an existing entry
    // alone, so on a repeat it->second still tells where the key was first named, and the message
    // can point to both places.
    void add(const JsonReader& at, std::string_view field, const std::string& key) {
        if (key.empty()) at.fail(field, "expected the name of a saved key");
        if (reserved(key)) at.fail(field, "\"" + key + "\" is a key of the saved record's own");
        const auto [it, fresh] = seen_.emplace(key, at.file() + ": " + at.fieldPath(field));
        if (!fresh) at.fail(field, "\"" + key + "\" is also the key of " + it->second);
    }

private:
    static bool reserved(const std::string& key) { return SavedRecord::isFixedKey(key); }

    std::map<std::string, std::string> seen_;
};

// The keys of the bike's upgrade levels, from its own file.
void readUpgradeKeys(const std::string& path, GarageBike& b, KeyRegister& keys, const JsonReader& entry) {
    // A file that cannot be read is reported against the catalogue's "bike" entry, but a bad key
    // is reported with the bike file's own path, because k was made with that path.
    LoadResult<nlohmann::json> doc = JsonFile::read(path);
    if (!doc.ok()) entry.fail("bike", doc.error().message());
    const JsonReader k = JsonReader(doc.value(), path).child("upgrades").child("keys");
    b.engineKey = k.text("engine");
    b.brakesKey = k.text("brakes");
    b.tyresKey = k.text("tyres");
    keys.add(k, "engine", b.engineKey);
    keys.add(k, "brakes", b.brakesKey);
    keys.add(k, "tyres", b.tyresKey);
}

GarageBike readBike(const JsonReader& at, const DataIndex& index, int number, KeyRegister& keys) {
    GarageBike b;
    b.bike = at.text("bike");
    // One numbering for the garage, the race and the command line: the index's.
    const std::string expected = index.name(number).substr(0, index.name(number).size() - 5);
    if (b.bike != expected)
        at.fail("bike", "is bike " + std::to_string(number) + " of the garage, so it must be \"" + expected + "\", entry " +
                            std::to_string(number) + " of " + index.indexFile());
    b.name = name(at);
    b.price = at.integer("price", L::price);
    b.lockKey = at.text("lockKey", "");
    if (number == 0 && !b.lockKey.empty()) at.fail("lockKey", "the first bike is every new player's: it has no lock");
    // An empty lock key is allowed and means the bike is owned from the start, so it must not
    // reach add, which refuses empty keys.
    if (!b.lockKey.empty()) keys.add(at, "lockKey", b.lockKey);
    const JsonReader ladder = at.child("upgradePrices");
    // The count must be exactly three, since the loop below fills every place of the fixed array
    // from the ladder.
    if (ladder.size(b.upgradePrices.size()) != b.upgradePrices.size())
        ladder.failHere("expected three prices: level 0 to 1, 1 to 2, 2 to 3");
    for (size_t i = 0; i < b.upgradePrices.size(); ++i) b.upgradePrices[i] = ladder.element(i).asInteger(L::price);
    if (at.has("colours")) {
        const JsonReader c = at.child("colours");
        b.colours.body = colour(c, "body", b.colours.body);
        b.colours.stripe = colour(c, "stripe", b.colours.stripe);
    }
    const std::string path = index.path(number);
    LoadResult<BikeDescription> d = loadBikeDescription(path);
    if (!d.ok()) at.fail("bike", "does not load: " + d.error().message());
    b.description = std::move(d.value());
    readUpgradeKeys(path, b, keys, at);
    return b;
}

GarageRider readRider(const JsonReader& at, KeyRegister& keys, bool first) {
    GarageRider r;
    r.name = name(at);
    r.price = at.integer("price", L::price);
    r.key = at.text("key", "");
    if (first) {
        if (!r.key.empty() || r.price != 0) at.failHere("the first rider is every new player's: no key and no price");
    } else {
        // A later rider with no "key" reads as an empty string, which add refuses, so each rider
        // after the first must name its ownership flag.
        keys.add(at, "key", r.key);
    }
    r.suit = colour(at, "suit", r.suit);
    return r;
}

GarageCatalogue readCatalogue(const JsonReader& doc, const DataIndex& index) {
    if (!doc.json().is_object()) doc.failHere("expected an object");
    GarageCatalogue c;
    KeyRegister keys;
    const JsonReader bikes = doc.child("bikes");
    const size_t bikeCount = bikes.size(L::maxBikes);
    // Checked before any bike is read, so that every i in the loop is also a valid entry of the
    // index.
    if (bikeCount != static_cast<size_t>(index.count()))
        bikes.failHere("lists " + std::to_string(bikeCount) + " bikes, " + index.indexFile() + " " +
                       std::to_string(index.count()) + ": the garage shows every bike of the game");
    for (size_t i = 0; i < bikeCount; ++i) c.bikes.push_back(readBike(bikes.element(i), index, static_cast<int>(i), keys));
    const JsonReader riders = doc.child("riders");
    const size_t riderCount = riders.size(L::maxRiders);
    if (riderCount == 0) riders.failHere("needs at least one rider");
    for (size_t i = 0; i < riderCount; ++i) c.riders.push_back(readRider(riders.element(i), keys, i == 0));
    return c;
}

} // namespace

LoadResult<GarageCatalogue> GarageCatalogue::parse(const nlohmann::json& doc, const std::string& file,
                                                   const std::string& bikeFolder) {
    LoadResult<DataIndex> index = DataIndex::load(bikeFolder);
    if (!index.ok()) return index.error();
    // The lambda borrows the loaded index by reference, so it may only run while this call lasts.
    return readDocument<GarageCatalogue>(doc, file, [&](const JsonReader& r) { return readCatalogue(r, index.value()); });
}

LoadResult<GarageCatalogue> GarageCatalogue::loadFile(const std::string& path, const std::string& bikeFolder) {
    LoadResult<nlohmann::json> doc = JsonFile::read(path);
    if (!doc.ok()) return doc.error();
    return parse(doc.value(), path, bikeFolder);
}

} // namespace skid
