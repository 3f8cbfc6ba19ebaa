#pragma once
// Runs the game's executable (SKID_EXECUTABLE) with `args`, its output thrown away; the exit
// status, or -1 when it did not exit normally.
#include <cstdlib>
#include <string>

#include <sys/wait.h>

namespace skid::test {

inline int runGame(const std::string& args) {
    const std::string cmd = std::string(SKID_EXECUTABLE) + " " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace skid::test
