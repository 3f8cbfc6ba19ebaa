// Preference store costs: a read is what several components pay every rendered frame; a
// write (of one key or of a batch) is one durable transaction on the real file system of
// the temp folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsBatch.h"
#include "platform/prefs/PrefsStore.h"

namespace {

namespace fs = std::filesystem;

struct BenchFolder {
    fs::path path;
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "skid-bench-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// A record of realistic size, so the lookup is not into a near-empty table.
void fillRecord(skid::PrefsStore& prefs) {
    for (int level = 0; level < 40; ++level) {
        prefs.writeInt("LV" + std::to_string(level) + "_UL", 1);
        prefs.writeInt("LV" + std::to_string(level) + "_Stars", level % 4);
        prefs.writeFloat("LV" + std::to_string(level) + "_BT", 60.0f + level);
    }
    prefs.writeInt("PL_Money", 12345);
}

void BM_PrefsRead(benchmark::State& state) {
    skid::Log log;
    auto prefs = skid::PrefsStore::inMemory(log);
    fillRecord(*prefs);
    for (auto _ : state) benchmark::DoNotOptimize(prefs->readInt("PL_Money"));
}
BENCHMARK(BM_PrefsRead);

// A filled record in a folder of its own; empty (the benchmark skipped) when it cannot open.
struct BenchRecord {
    BenchFolder folder;
    skid::Log log;
    std::unique_ptr<skid::PrefsStore> store;

    explicit BenchRecord(benchmark::State& state) {
        skid::PrefsOpenResult opened = skid::PrefsStore::openInFolder(folder.path, log);
        if (opened.status != skid::PrefsOpenStatus::Opened) {
            state.SkipWithError(opened.message.c_str());
            return;
        }
        store = std::move(opened.store);
        fillRecord(*store);
    }
};

void BM_PrefsWrite(benchmark::State& state) {
    BenchRecord record(state);
    if (!record.store) return;
    int coins = 0;
    for (auto _ : state) benchmark::DoNotOptimize(record.store->writeInt("PL_Money", ++coins));
}
BENCHMARK(BM_PrefsWrite)->Unit(benchmark::kMicrosecond);

// A race result as the game saves it: coins, stars, time, the next level's unlock and a
// counter, in one batch (one transaction, one wait for the disk).
void BM_PrefsWriteRaceResult(benchmark::State& state) {
    BenchRecord record(state);
    if (!record.store) return;
    skid::PrefsStore& prefs = *record.store;
    int race = 0;
    for (auto _ : state) {
        skid::PrefsBatch result(prefs);
        result.writeInt("PL_Money", result.readInt("PL_Money") + 250);
        result.writeInt("LV3_Stars", 1 + race % 3);
        result.writeFloat("LV3_BT", 90.0f - static_cast<float>(race % 30));
        result.writeInt("LV4_UL", 1);
        result.writeInt("PL_FIRST", ++race);
        benchmark::DoNotOptimize(prefs.write(result));
    }
}
BENCHMARK(BM_PrefsWriteRaceResult)->Unit(benchmark::kMicrosecond);

} // namespace
