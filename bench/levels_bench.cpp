// The content tool's cost per level: painting both pictures, proving the differences, and
// encoding and writing the four files. `--benchmark_repetitions=9` gives a median.
// At the end, side by side on the same levels, the whole level (paint, prove, encode, write)
// against encoding and writing it alone (the encode bound): the painting and the proof are to
// cost no more than 4x that on top, so the whole within 5x the bound.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "codecs.h"
#include "level_files.h"
#include "level_maker.h"
#include "paint.h"
#include "plan.h"

namespace {

using namespace tandrel::levels;
using tandrel::Result;

// The process id in the name keeps two runs at the same time apart, and the static makes every
// call give the same folder.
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

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void Summary() {
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point from) {
        return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
    };
    std::vector<double> whole;
    std::vector<double> encode;
    for (int64_t i = 0; i < 9; ++i) {
        auto start = Clock::now();
        const Result<MadeLevel> level = MakeLevel(LevelOf(i));
        if (!level) return;
        if (!WriteFilesAtomically(EncodeLevel(BenchDir(), level->Plan, level->A, level->Layer))) return;
        whole.push_back(ms(start));
        start = Clock::now();
        if (!WriteFilesAtomically(EncodeLevel(BenchDir(), level->Plan, level->A, level->Layer))) return;
        encode.push_back(ms(start));
    }
    std::error_code ec;
    std::filesystem::remove_all(BenchDir(), ec);
    const double ratio = Median(whole) / Median(encode);
    std::printf(
        "a level made whole %.1f ms, encoded and written alone %.1f ms (median of 9 levels): %.2fx (bound 5x) %s\n",
        Median(whole), Median(encode), ratio, ratio <= 5 ? "ok" : "OVER");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Summary();
    return 0;
}
