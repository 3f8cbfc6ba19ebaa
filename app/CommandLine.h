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
    std::optional<int> riders;
    unsigned seed = 1;
    std::string dataDir;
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

} // namespace skid
