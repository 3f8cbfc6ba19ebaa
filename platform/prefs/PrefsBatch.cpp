/*
 * Holds pending writes in a list searched by key; reads try it first and fall back to the store,
 * which is not written here.
 */
#include "platform/prefs/PrefsBatch.h"

#include "platform/prefs/PrefsStore.h"

namespace skid {

// Points into changes_, so use the result before the next put().
const PrefsValue* PrefsBatch::pending(std::string_view key) const {
    for (const auto& [k, v] : changes_)
        if (k == key) return &v;
    return nullptr;
}

void PrefsBatch::put(std::string_view key, PrefsValue value) {
    for (auto& [k, v] : changes_) {
        if (k == key) {
            // Overwriting in place keeps one entry per key, so pending() can stop at the first
            // match.
            v = std::move(value);
            return;
        }
    }
    changes_.emplace_back(std::string(key), std::move(value));
}

int PrefsBatch::readInt(std::string_view key) const {
    const PrefsValue* v = pending(key);
    return v ? v->asInt() : store_.readInt(key);
}

float PrefsBatch::readFloat(std::string_view key) const {
    const PrefsValue* v = pending(key);
    return v ? v->asFloat() : store_.readFloat(key);
}

std::string PrefsBatch::readText(std::string_view key) const {
    const PrefsValue* v = pending(key);
    return v ? v->asText() : store_.readText(key);
}

} // namespace skid
