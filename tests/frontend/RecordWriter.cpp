// Makes a batch-heavy run on a saved record and acknowledges each change on stdout once it
// is written, so that a test can kill it at any point and check what it was promised.
//   record_writer <folder> <kill point>
// The store's fault hook kills the process (SIGKILL) at the given point: after a key of a
// transaction, before the next key or the commit, counting every such point of this run from
// 1 (the first-run grant's included); 0 lets the run finish.
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Log.h"
#include "tests/frontend/RecordRun.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: record_writer <folder> <kill point>\n");
        return 2;
    }
    const long killAt = std::strtol(argv[2], nullptr, 10);
    skid::Log log;
    log.setEcho(false);
    skid::PrefsOpenResult opened = skid::PrefsStore::openInFolder(argv[1], log);
    if (opened.status != skid::PrefsOpenStatus::Opened) {
        std::printf("error %s\n", opened.message.c_str());
        return 1;
    }
    skid::PrefsStore& store = *opened.store;
    long points = 0;
    store.setFaultHook([&](size_t, size_t) {
        if (++points == killAt) std::raise(SIGKILL);
        return true;
    });
    skid::SavedRecord::grantFirstRunCoins(store);
    std::printf("granted\n");
    std::fflush(stdout);
    for (int i = 0; i < 20; ++i) {
        skid::PrefsBatch batch(store);
        const int n = batch.readInt(skid::test::RecordRun::kRaces) + batch.readInt(skid::test::RecordRun::kBuys);
        skid::test::RecordRun::change(batch, n);
        if (!store.write(batch)) {
            std::printf("error batch %d\n", n);
            return 1;
        }
        std::printf("ok %d\n", n);
        std::fflush(stdout);
    }
    return 0;
}
