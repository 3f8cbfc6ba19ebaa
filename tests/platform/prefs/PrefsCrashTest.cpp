#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/platform/prefs/CrashWriterValues.h"
#include "tests/support/TempFolder.h"

extern char** environ;

using namespace skid;
using skid::test::TempFolder;
namespace fs = std::filesystem;

namespace {

// Starts prefs_writer on the folder, waits for `acks` acknowledged writes and kills it with
// SIGKILL the moment the last one arrives, while it is likely inside the next write.
// Returns the acknowledged count, or -1 with a reason when the writer misbehaved.
int writeThenKill(const fs::path& folder, int acks, std::string& problem) {
    int out[2];
    if (::pipe(out) != 0) {
        problem = "pipe failed";
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::string program = SKID_PREFS_WRITER;
    std::string arg = folder.string();
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        problem = "cannot start " + program;
        return -1;
    }

    int acknowledged = 0;
    std::string pending;
    while (acknowledged < acks) {
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) {
            problem = "writer stalled";
            break;
        }
        char buffer[256];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) {
            problem = "writer stopped: " + pending;
            break;
        }
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t eol; acknowledged < acks && (eol = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, eol);
            pending.erase(0, eol + 1);
            if (line != "ok " + std::to_string(acknowledged)) {
                problem = "unexpected line: " + line;
                break;
            }
            ++acknowledged;
        }
        if (!problem.empty()) break;
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    char rest[256];
    for (ssize_t n; (n = ::read(out[0], rest, sizeof rest)) > 0;) pending.append(rest, static_cast<size_t>(n));
    ::close(out[0]);
    // Lines already in the pipe are acknowledgements too: they count as promised.
    for (size_t eol; (eol = pending.find('\n')) != std::string::npos; pending.erase(0, eol + 1))
        if (pending.compare(0, eol, "ok " + std::to_string(acknowledged)) == 0) ++acknowledged;
    return problem.empty() ? acknowledged : -1;
}

TEST(PrefsCrashSafety, EveryAcknowledgedWriteSurvivesSigkill) {
    TempFolder root;
    // Different kill points: the first writes create the table, later ones append to the WAL.
    const int ackCounts[] = {1, 2, 3, 5, 8, 13};
    for (int run = 0; run < 50; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const fs::path folder = root / ("run" + std::to_string(run));
        fs::create_directory(folder);
        std::string problem;
        const int acked = writeThenKill(folder, ackCounts[run % 6], problem);
        ASSERT_GE(acked, ackCounts[run % 6]) << problem;

        Log log;
        log.setEcho(false);
        PrefsOpenResult reopened = PrefsStore::openInFolder(folder, log);
        ASSERT_EQ(reopened.status, PrefsOpenStatus::Opened) << reopened.message;
        for (int i = 0; i < acked; ++i)
            ASSERT_TRUE(skid::test::holdsCrashValue(*reopened.store, i)) << "acknowledged write " << i << " lost";
    }
}

} // namespace
