#pragma once
// Several keys of the saved record that belong together, written as one: the first-run coins
// and the flag that they were given, a race result (coins, stars, time, unlock, counters), a
// purchase (coins and the item). PrefsStore::write(batch) puts them in the file in one
// transaction, so a crash or a failing disk leaves all of them or none; a kill between the
// coins and the flag can no longer pay the coins twice.
//
// Reads through a batch see its own writes over the store's values, so one change can read
// and write a key twice (two coin changes in one result) and the second builds on the first.
#include <string>
#include <string_view>

#include "platform/prefs/PrefsValue.h"

namespace skid {

class PrefsStore;

class PrefsBatch {
public:
    explicit PrefsBatch(const PrefsStore& store) : store_(store) {}

    int readInt(std::string_view key) const;
    float readFloat(std::string_view key) const;
    std::string readText(std::string_view key) const;

    // A later write of the same key replaces the earlier one.
    void writeInt(std::string_view key, int value) { put(key, PrefsValue{int32_t{value}}); }
    void writeFloat(std::string_view key, float value) { put(key, PrefsValue{value}); }
    void writeText(std::string_view key, std::string_view value) { put(key, PrefsValue{std::string(value)}); }

    bool empty() const { return changes_.empty(); }
    // Key and value of every write, in the order of each key's first write.
    const PrefsChanges& changes() const { return changes_; }

private:
    void put(std::string_view key, PrefsValue value);
    const PrefsValue* pending(std::string_view key) const;

    const PrefsStore& store_;
    PrefsChanges changes_;
};

} // namespace skid
