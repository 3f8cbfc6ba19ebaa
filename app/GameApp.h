#pragma once
// Wires the engine for one run of the executable: backends, scenes, the loop and the report.
#include <string>

#include "app/CommandLine.h"

namespace skid {

// Where the game's files are.
struct GamePaths {
    std::string assetsDir;  // data files under assetsDir + "/data"
    std::string fontDir;
    // The folders this build was made with.
    static GamePaths installed();
};

// Exit statuses of a run.
enum ExitStatus : int {
    kExitOk = 0,
    kExitFailed = 1,       // no display, no renderer, a file that cannot be written
    kExitUsage = 2,        // a bad flag or value; the usage is printed
    kExitRefusedData = 3,  // a data file was refused; its file, field and reason are printed
};

// Runs the game as the options say; returns the process exit status.
int runGame(const CommandLine& options, const GamePaths& paths);

} // namespace skid
