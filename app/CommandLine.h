#pragma once
#include <optional>
#include <string>
#include <vector>

namespace skid {

// The flags of the skidline executable.
struct CommandLine {
    bool headless = false;
    bool autopilot = false;
    bool testRide = false;
    bool reversed = false;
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

struct ParseResult {
    std::optional<CommandLine> options;
    std::string error;  // set when options is empty
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
std::string usageText();
// Levels of the game's table (assets/data/levels.json), numbered from 0.
int levelCount();

} // namespace skid
