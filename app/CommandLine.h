#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/LoadResult.h"

namespace skid {

class GameCatalogue;

// The flags of the skidline executable.
struct CommandLine {
    bool headless = false;
    bool autopilot = false;
    bool testRide = false;
    bool reversed = false;
    bool list = false;
    bool developer = false;  // the garage's development keys (coins, resets), announced in the log
    std::optional<int> level;
    std::optional<int> bike;
    std::optional<int> track;
    std::optional<long> frames;
    unsigned seed = 1;
    std::string dataDir;
    std::string assetsDir;  // the game's data folder; empty: found as AssetFolder.h says
    std::string reportFile;
    std::string screenshotFile;
    bool help = false;
};

// The flags as written: an unknown flag or a value of the wrong form is refused, with the
// flag as the error's field.
LoadResult<CommandLine> parseCommandLine(const std::vector<std::string>& args);
// The numbers against what the data has: a track, bike or level that does not exist, or a
// reversed ride on a track without one, is refused naming the flag and what there is.
std::optional<DataError> checkChoices(const CommandLine& options, const GameCatalogue& catalogue);
std::string usageText();

} // namespace skid
