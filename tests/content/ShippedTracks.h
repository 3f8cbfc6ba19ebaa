#pragma once
// The track files the game ships, in the order of their folder's index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/DataIndex.h"
#include "tests/support/TestAssets.h"

namespace skid::test {

inline std::vector<std::string> shippedTrackFiles() {
    std::vector<std::string> files;
    const auto index = DataIndex::load(assetPath("data/tracks"));
    EXPECT_TRUE(index.ok()) << (index.ok() ? "" : index.error().message());
    if (!index.ok()) return files;
    for (int n = 0; n < index.value().count(); ++n) files.push_back(index.value().path(n));
    return files;
}

} // namespace skid::test
