#pragma once
// The purchase or upgrade question the garage has open: what it asked about and for what
// price, taken when it opened. A confirm pays for exactly this item at exactly this price, or
// for nothing; the garage closes the question whenever the view or the item on show changes.
#include <cstdint>

namespace skid {

struct GarageQuestion {
    enum class Item { None, Bike, Rider, Engine, Tyres, Brakes };

    Item item = Item::None;
    int32_t index = -1;  // the bike or rider asked about (for an upgrade, its bike)
    int32_t price = 0;
    int32_t level = 0;   // an upgrade: the part's level when asked

    bool open() const { return item != Item::None; }
    bool isUpgrade() const { return item == Item::Engine || item == Item::Tyres || item == Item::Brakes; }
    void close() { *this = GarageQuestion{}; }
};

} // namespace skid
