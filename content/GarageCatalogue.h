#pragma once
// The garage's catalogue as the designer writes it in assets/data/garage.json: the bikes on
// display and the riders. Bike i of the garage is bike i of the game (entry i of
// assets/data/bikes/index.json, which the entry names); its bike file's "upgrades" section
// holds the saved keys of its three upgrade levels and what each level does on the ride. The
// catalogue adds the name shown, the price, the key of the ownership flag, the upgrade price
// ladder and the colours. A rider has a name, a price, the key of its ownership flag and its
// suit colour (its skin).
//
// Refused with the file, the JSON path and the reason: a number outside its range
// (GarageLimits.h), a missing key name, two items with one key, a key that is one of the
// record's own, a first bike or rider that must be bought, a bike out of the index's order, a
// bike file that does not load.
#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/BikeLook.h"
#include "platform/core/LoadResult.h"
#include "vehicle/BikeDescription.h"

namespace skid {

struct GarageBike {
    std::string bike;                    // bike file name without ".json"
    std::string name;                    // heading and scene object name
    int price = 0;                       // coins to buy it
    std::string lockKey;                 // saved ownership flag; empty: owned from the start
    std::array<int, 3> upgradePrices{};  // level 0 -> 1, 1 -> 2, 2 -> 3, shared by the three parts
    std::string engineKey, brakesKey, tyresKey;  // from the bike file's upgrades
    BikeColours colours;
    BikeDescription description;
};

struct GarageRider {
    std::string name;
    int price = 0;
    std::string key;  // saved ownership flag; rider 0 has none
    Vec4 suit{1.0f};  // the skin: the colour of the rider's suit
};

struct GarageCatalogue {
    std::vector<GarageBike> bikes;
    std::vector<GarageRider> riders;

    // `bikeFolder` holds the bikes' index.json and files.
    static LoadResult<GarageCatalogue> parse(const nlohmann::json& doc, const std::string& file,
                                             const std::string& bikeFolder);
    static LoadResult<GarageCatalogue> loadFile(const std::string& path, const std::string& bikeFolder);
};

} // namespace skid
