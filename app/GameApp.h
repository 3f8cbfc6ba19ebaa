#pragma once
// Wires the engine for one run of the executable: backends, scenes, the loop and the report.
#include "app/CommandLine.h"

namespace skid {

// Exit statuses of a run.
enum ExitStatus : int {
    kExitOk = 0,
    kExitFailed = 1,       // no display, no renderer, a file that cannot be written
    kExitUsage = 2,        // a bad flag or value; the usage is printed
    kExitRefusedData = 3,  // no data, or a data file refused; its file, field and reason are printed
};

// Runs the game as the options say; returns the process exit status.
int runGame(const CommandLine& options);

} // namespace skid
