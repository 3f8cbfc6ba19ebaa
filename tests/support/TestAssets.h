#pragma once
// The game's data and UI fonts for tests and benchmarks, found exactly as the game finds
// them (platform/core/AssetFolder.h): SKIDLINE_ASSETS when set, else the build's source
// tree. When no data can be found the process stops with the lookup's message, so that no
// test passes on empty data.
#include <string>

namespace skid::test {

const std::string& assetsDir();
// A file under the assets folder, e.g. assetPath("data/bikes/sport.json").
std::string assetPath(const std::string& relative);
// The folder of the UI fonts, empty when the system has none.
const std::string& fontDir();

} // namespace skid::test
