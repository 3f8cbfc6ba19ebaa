#pragma once
// Wires the engine for one run of the executable: backends, scenes, the loop and the report.
#include "app/CommandLine.h"

namespace skid {

// Runs the game as the options say; returns the process exit status.
int runGame(const CommandLine& options);

} // namespace skid
