#pragma once
// Where the game's data lives. The candidates, in this order:
//   1. --assets DIR, when given: the only folder tried;
//   2. $SKIDLINE_ASSETS, when set: the only folder tried;
//   3. share/skidline beside the executable's folder (bin/, or games/ in the Debian
//      package): an installed game, whatever its prefix and wherever the tree was moved;
//   4. the source tree's assets/ of the build, for builds that know one (packaged builds
//      do not, so they never read the machine they were built on).
// The first candidate that holds a readable data/ folder wins. When none does, the error
// names every folder tried and why it was passed over: the game never starts on empty data.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/LoadResult.h"

namespace skid {

// The inputs, passed in so that the rule can be tested without touching the environment.
struct AssetFolderSources {
    std::string assetsFlag;             // --assets, empty when not given
    std::string assetsEnvironment;      // $SKIDLINE_ASSETS, empty when unset
    std::filesystem::path executable;   // the running program, empty when unknown
    std::filesystem::path installedData;  // the data folder relative to the executable's folder
    std::filesystem::path sourceTree;   // the build's source assets/, empty for a packaged build
};

// The sources of this process: its environment, /proc/self/exe and what the build knows.
AssetFolderSources assetFolderSourcesFromEnvironment(std::string_view assetsFlag);
// The assets folder (data files under folder/data); or, as the reason, every folder tried
// with why it was passed over.
LoadResult<std::filesystem::path> findAssetFolder(const AssetFolderSources& sources);

} // namespace skid
