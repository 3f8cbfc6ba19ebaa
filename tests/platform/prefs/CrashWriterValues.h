#pragma once
// What prefs_writer writes as its i-th value, shared with the test that checks it: the
// three kinds in turn, so that each one's durability is covered.
#include <string>

#include "platform/prefs/PrefsStore.h"

namespace skid::test {

inline std::string prefixed(char prefix, int i) {
    std::string text(1, prefix);  // built by appending: GCC 12 -O3 warns falsely on "x" + string
    text += std::to_string(i);
    return text;
}

inline std::string crashKey(int i) { return prefixed('K', i); }

inline bool writeCrashValue(PrefsStore& store, int i) {
    switch (i % 3) {
    case 0: return store.writeInt(crashKey(i), i);
    case 1: return store.writeFloat(crashKey(i), static_cast<float>(i) + 0.5f);
    default: return store.writeText(crashKey(i), prefixed('v', i));
    }
}

inline bool holdsCrashValue(const PrefsStore& store, int i) {
    switch (i % 3) {
    case 0: return store.hasKey(crashKey(i)) && store.readInt(crashKey(i)) == i;
    case 1: return store.hasKey(crashKey(i)) && store.readFloat(crashKey(i)) == static_cast<float>(i) + 0.5f;
    default: return store.readText(crashKey(i)) == prefixed('v', i);
    }
}

} // namespace skid::test
