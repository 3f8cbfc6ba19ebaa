// The garage's catalogue: the shipped one, and the faults a designer's file is refused for,
// each with its file, JSON path and reason.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "content/GarageCatalogue.h"
#include "platform/core/JsonFile.h"
#include "tests/support/TestAssets.h"

namespace skid {
namespace {

using nlohmann::json;

// The catalogue takes part of its data, such as the engine key, from the bike files, so both
// loadFile and parse need this folder.
const std::string& bikeFolder() {
    static const std::string folder = test::assetPath("data/bikes");
    return folder;
}

// Throws where a test would assert: GoogleTest's fatal assertions work only in functions returning
// void, and this one returns the document. The exception fails the calling test with the loader's
// message.
json shipped() {
    LoadResult<json> doc = JsonFile::read(test::assetPath("data/garage.json"));
    if (!doc.ok()) throw std::runtime_error(doc.error().message());
    return doc.value();
}

TEST(GarageCatalogue, TheShippedCatalogueOffersEveryBikeOfTheGameAndFiveRiders) {
    auto c = GarageCatalogue::loadFile(test::assetPath("data/garage.json"), bikeFolder());
    ASSERT_TRUE(c.ok()) << c.error().message();
    const GarageCatalogue& g = c.value();
    // Fatal, since the lines below index the bikes directly.
    ASSERT_EQ(g.bikes.size(), 4u);
    EXPECT_EQ(g.bikes[0].bike, "sport");
    EXPECT_TRUE(g.bikes[0].lockKey.empty()) << "a new player owns the first bike";
    EXPECT_EQ(g.bikes[1].bike, "sport_police");
    EXPECT_TRUE(g.bikes[1].description.police.has_value()) << "the police bike comes with its kit";
    EXPECT_EQ(g.bikes[0].engineKey, "BK_Sport_Engine") << "the race bike's key, from the bike file";
    EXPECT_EQ(g.riders.size(), 5u);
    EXPECT_EQ(g.riders[0].price, 0);
    // The set drops duplicates while the counter does not, so the two sizes agree only if no key
    // occurs twice. Two riders sharing a key would add 2 to named but 1 to keys. Empty keys are
    // left out of both, because an item owned from the start has none and several such items are
    // no clash.
    std::set<std::string> keys;
    size_t named = 0;
    for (const GarageBike& b : g.bikes)
        for (const std::string* k : {&b.lockKey, &b.engineKey, &b.brakesKey, &b.tyresKey})
            if (!k->empty()) {
                keys.insert(*k);
                ++named;
            }
    for (const GarageRider& r : g.riders)
        if (!r.key.empty()) {
            keys.insert(r.key);
            ++named;
        }
    EXPECT_EQ(keys.size(), named) << "every key names one item";
}

TEST(GarageCatalogue, RefusesWithTheFileTheFieldAndTheReason) {
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        const char* field;
        const char* reason;
    };
    // Paths are as narrow as the fault allows: a bad step names upgradePrices[1], a ladder of two
    // prices names the array, and a missing bike names the whole list. A shared key is reported at
    // the later holder, so giving rider 4 the key of rider 1 blames riders[4]. Bikes and riders
    // share one set of key names with the saved record, hence the cases that cross between them.
    // The long name has 32 characters against a limit of 24.
    const Case cases[] = {
        {"negative price", [](json& d) { d["bikes"][2]["price"] = -1; }, "bikes[2].price", "must lie within 0 ... 1000000 coins"},
        {"negative ladder step", [](json& d) { d["bikes"][0]["upgradePrices"][1] = -50; }, "bikes[0].upgradePrices[1]",
         "must lie within"},
        {"short ladder", [](json& d) { d["bikes"][0]["upgradePrices"] = {100, 200}; }, "bikes[0].upgradePrices",
         "expected three prices"},
        {"missing rider key", [](json& d) { d["riders"][3].erase("key"); }, "riders[3].key", "expected the name of a saved key"},
        {"two riders one key", [](json& d) { d["riders"][4]["key"] = d["riders"][1]["key"]; }, "riders[4].key",
         "is also the key of"},
        {"a rider with a bike's key", [](json& d) { d["riders"][2]["key"] = "BK_Police_Owned"; }, "riders[2].key",
         "is also the key of"},
        {"the record's own key", [](json& d) { d["bikes"][3]["lockKey"] = "PL_Money"; }, "bikes[3].lockKey",
         "is a key of the saved record's own"},
        {"a level's key", [](json& d) { d["riders"][1]["key"] = "LV3_UL"; }, "riders[1].key", "saved record's own"},
        {"first bike locked", [](json& d) { d["bikes"][0]["lockKey"] = "BK_Vento"; }, "bikes[0].lockKey",
         "every new player's"},
        {"first rider priced", [](json& d) { d["riders"][0]["price"] = 10; }, "riders[0]", "every new player's"},
        {"bikes out of order", [](json& d) { std::swap(d["bikes"][1], d["bikes"][2]); }, "bikes[1].bike",
         "must be \"sport_police\""},
        {"a bike missing", [](json& d) { d["bikes"].erase(3); }, "bikes", "the garage shows every bike of the game"},
        {"no riders", [](json& d) { d["riders"] = json::array(); }, "riders", "at least one rider"},
        {"colour past 1", [](json& d) { d["riders"][1]["suit"] = {1.5, 0, 0, 1}; }, "riders[1].suit", "must lie within"},
        {"long name", [](json& d) { d["bikes"][1]["name"] = "An Interceptor Of Unusual Length"; }, "bikes[1].name",
         "at most 24 characters"},
    };
    for (const Case& c : cases) {
        // Read afresh for each case, so that one case's fault cannot be reported in place of the
        // next one's.
        json doc = shipped();
        c.change(doc);
        // The bare file name is a label that the error must hand back, while the bike folder is
        // the real one, so the bike files still load and the planted fault is the one found.
        auto r = GarageCatalogue::parse(doc, "garage.json", bikeFolder());
        ASSERT_FALSE(r.ok()) << c.what;
        EXPECT_EQ(r.error().file, "garage.json") << c.what;
        // The path must match exactly, but the reason need only contain the given words, which
        // leaves its wording free to grow.
        EXPECT_EQ(r.error().field, c.field) << c.what << ": " << r.error().message();
        EXPECT_NE(r.error().reason.find(c.reason), std::string::npos) << c.what << ": " << r.error().message();
    }
}

} // namespace
} // namespace skid
