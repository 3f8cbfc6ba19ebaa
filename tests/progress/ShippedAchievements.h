#pragma once
// The identifiers the game ships with, read from the checkout's settings.
#include <stdexcept>

#include "progress/myAchievements.h"
#include "tests/support/BikeFixture.h"

namespace skid::test {

inline myAchievements shippedAchievements() {
    auto loaded = myAchievements::loadFile(assetPath("data/achievements.json"));
    if (!loaded.ok()) throw std::runtime_error(loaded.error().message());
    return loaded.value();
}

} // namespace skid::test
