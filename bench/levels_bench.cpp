// The content tool's cost per level: painting both pictures, proving the differences, and
// encoding and writing the four files. `--benchmark_repetitions=9` gives a median.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "codecs.h"
#include "level_files.h"
#include "level_maker.h"
#include "paint.h"
#include "plan.h"

namespace {

using namespace tandrel::levels;
using tandrel::Result;

std::filesystem::path BenchDir() {
    static const auto dir =
        std::filesystem::temp_directory_path() / ("tandrel-levels-bench-" + std::to_string(::getpid()));
    return dir;
}

// A spread of levels: every theme, early and late differences.
int LevelOf(int64_t i) { return static_cast<int>((i * 97) % kLevelCount); }

void BM_PaintProveWriteLevel(benchmark::State& state) {
    int64_t i = 0;
    for ([[maybe_unused]] auto _ : state) {
        const Result<MadeLevel> level = MakeLevel(LevelOf(i++));
        if (!level) {
            state.SkipWithError(level.error().c_str());
            break;
        }
        const Result<void> written = WriteFilesAtomically(EncodeLevel(BenchDir(), level->Plan, level->A, level->Layer));
        if (!written) {
            state.SkipWithError(written.error().c_str());
            break;
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(BenchDir(), ec);
}
BENCHMARK(BM_PaintProveWriteLevel)->Unit(benchmark::kMillisecond);

void BM_PaintScene(benchmark::State& state) {
    const Scene scene = PlanScene(LevelOf(state.range(0)));
    for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(PaintScene(scene));
}
BENCHMARK(BM_PaintScene)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_EncodeLayer(benchmark::State& state) {
    const Result<MadeLevel> level = MakeLevel(300);
    if (!level) {
        state.SkipWithError(level.error().c_str());
        return;
    }
    for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(EncodePng(level->Layer, state.range(0) != 0));
}
BENCHMARK(BM_EncodeLayer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
