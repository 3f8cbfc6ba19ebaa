#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/platform/prefs/CrashWriterValues.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

using namespace skid;
using skid::test::TempFolder;
namespace fs = std::filesystem;

namespace {

// Starts prefs_writer on the folder, waits for `acks` acknowledged writes and kills it with
// SIGKILL the moment the last one arrives, while it is likely inside the next write.
// Returns the acknowledged count, or -1 with a reason when the writer misbehaved.
int writeThenKill(const fs::path& folder, int acks, std::string& problem) {
    skid::test::ChildProcess writer(SKID_PREFS_WRITER, {folder.string()});
    if (!writer.started()) {
        problem = "cannot start the writer";
        return -1;
    }
    int acknowledged = 0;
    while (acknowledged < acks) {
        const std::optional<std::string> line = writer.readLine();
        if (!line) {
            problem = "writer stalled or stopped";
            return -1;
        }
        if (*line != "ok " + std::to_string(acknowledged)) {
            problem = "unexpected line: " + *line;
            return -1;
        }
        ++acknowledged;
    }
    writer.kill();
    // Lines already in the pipe are acknowledgements too: they count as promised.
    while (const std::optional<std::string> line = writer.readLine(0))
        if (*line == "ok " + std::to_string(acknowledged)) ++acknowledged;
    return acknowledged;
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
