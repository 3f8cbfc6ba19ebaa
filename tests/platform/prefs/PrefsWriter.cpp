// Writes values to a store in a loop and acknowledges each one on stdout only after the
// write returned, so that a test can kill it at any moment and check what it was promised.
//   prefs_writer <folder>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/platform/prefs/CrashWriterValues.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: prefs_writer <folder>\n");
        return 2;
    }
    skid::Log log;
    skid::PrefsOpenResult opened = skid::PrefsStore::openInFolder(argv[1], log);
    if (opened.status != skid::PrefsOpenStatus::Opened) {
        std::printf("error %s\n", opened.message.c_str());
        return 1;
    }
    // Bounded so that a writer nobody kills cannot fill the disk.
    for (int i = 0; i < 100000; ++i) {
        if (!skid::test::writeCrashValue(*opened.store, i)) {
            std::printf("error write %d\n", i);
            return 1;
        }
        std::printf("ok %d\n", i);
        std::fflush(stdout);
    }
    return 0;
}
