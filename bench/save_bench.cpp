// Cost of persisting state: a small record replaced atomically (fsync included), reading it back,
// and one preference write. Files go to a directory under the working directory, so the figures
// are for the disk the program runs on.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/common/AllocCounter.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Preferences.h"

namespace {

// Times three persistence paths with Google Benchmark: serialising and writing a record, reading
// and parsing it, and setting one integer preference. Each benchmark owns a BenchDirectory, a
// uniquely named directory that is deleted with its contents when the function returns. The load
// case writes its file once before timing starts; the preference case opens the store before the
// loop and closes it after. A failed open, write or read ends the run through SkipWithError.
struct LevelProgress {
    int currentLevel = 0;
    int highestWave = 0;
    float bestTime = 0;
    std::vector<int> stars;
};
GK_JSON_FIELDS(LevelProgress, currentLevel, highestWave, bestTime, stars)

class BenchDirectory {
public:
    BenchDirectory() {
        // mkdtemp overwrites the six trailing X's in place, so the pattern has to end with them
        // and live in a writable buffer.
        std::string pattern = (std::filesystem::current_path() / "save_bench.XXXXXX").string();
        // On failure path_ stays empty, which the destructor takes to mean there is nothing to
        // delete.
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~BenchDirectory() {
        // The error_code overload reports a failed removal without throwing; an exception leaving
        // a destructor would end the program.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

LevelProgress SampleRecord() {
    LevelProgress record;
    record.currentLevel = 12;
    record.highestWave = 30;
    record.bestTime = 183.25f;
    record.stars = {3, 3, 2, 3, 1, 0, 2, 3, 3, 3, 2, 1};
    return record;
}

void BM_SaveSmallRecord(benchmark::State& state) {
    BenchDirectory dir;
    const std::string path = engine::Files::JoinPath(dir.path(), "LevelStatus.quill");
    LevelProgress record = SampleRecord();
    gk::bench::AllocationReport allocations(state);
    for (auto _ : state) {
        // Each pass writes different content: 13 first, then 14, and so on.
        ++record.currentLevel;
        const engine::IoResult result = engine::Files::WriteAtomic(path, engine::RecordToText(record));
        if (!result.ok) {
            state.SkipWithError(result.error.c_str());
            break;
        }
    }
}
BENCHMARK(BM_SaveSmallRecord)->Unit(benchmark::kMicrosecond);

void BM_LoadSmallRecord(benchmark::State& state) {
    BenchDirectory dir;
    const std::string path = engine::Files::JoinPath(dir.path(), "LevelStatus.quill");
    if (!engine::Files::WriteAtomic(path, engine::RecordToText(SampleRecord())).ok) {
        state.SkipWithError("cannot write the record");
        return;
    }
    gk::bench::AllocationReport allocations(state);
    for (auto _ : state) {
        const engine::ReadResult file = engine::Files::ReadText(path);
        LevelProgress record;
        std::string error;
        if (!file.ok || !engine::RecordFromText(file.text, record, error)) {
            state.SkipWithError("cannot read the record");
            break;
        }
        // Keeps the compiler from discarding the parsed record as unused.
        benchmark::DoNotOptimize(record.currentLevel);
    }
}
BENCHMARK(BM_LoadSmallRecord)->Unit(benchmark::kMicrosecond);

void BM_PreferencesSetInt(benchmark::State& state) {
    BenchDirectory dir;
    if (!engine::Preferences::Open(dir.path()).ok) {
        state.SkipWithError("cannot open the preferences");
        return;
    }
    int value = 0;
    {
        // The inner block ends the report's lifetime before Close(), so closing the store falls
        // outside it.
        gk::bench::AllocationReport allocations(state);
        for (auto _ : state) engine::Preferences::SetInt("n_Gold_count", ++value);
    }
    engine::Preferences::Close();
}
BENCHMARK(BM_PreferencesSetInt)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
