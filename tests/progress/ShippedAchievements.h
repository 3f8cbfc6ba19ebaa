#pragma once
// The identifiers the game ships with, read from its data folder.
#include <stdexcept>

#include "progress/myAchievements.h"
#include "tests/support/TestAssets.h"

namespace skid::test {

inline myAchievements shippedAchievements() {
    auto loaded = myAchievements::loadFile(assetPath("data/achievements.json"));
    if (!loaded.ok()) throw std::runtime_error(loaded.error().message());
    return loaded.value();
}

} // namespace skid::test
