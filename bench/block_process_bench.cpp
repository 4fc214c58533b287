// Time of the block process per stereo frame (Google Benchmark): replacing,
// 44100 Hz, for a few factory presets, block sizes and both code paths.
// Arguments of each case: preset number (0: every delay at its longest),
// frames per block, path (0 baseline, 1 AVX2; skipped where the processor
// lacks it). For any other preset, rate or instance count, time the whole
// nimbo-callgrind-driver process instead.
#include <benchmark/benchmark.h>
#include <random>
#include <vector>
#include "bench/bench_records.h"
#include "engine/block_path.h"
#include "instance/block_protocol.h"

namespace {

void BM_BlockProcess(benchmark::State& state) {
    const int preset = static_cast<int>(state.range(0));
    const int frames = static_cast<int>(state.range(1));
    const int path = static_cast<int>(state.range(2));
    if (!SelectBlockPath(path)) {
        state.SkipWithError("path not available on this processor");
        return;
    }
    Engine* engine = bench::NewBenchEngine(preset == 0 ? bench::LongestDelaysRecord() : bench::FactoryRecord(preset));
    std::mt19937 random(1);
    std::uniform_real_distribution<float> sample(-0.5f, 0.5f);
    std::vector<float> inL(frames), inR(frames), outL(frames), outR(frames);
    for (int j = 0; j < frames; ++j) {
        inL[j] = sample(random);
        inR[j] = sample(random);
    }
    for (auto _ : state) {
        ProcessReplace(&engine, inL.data(), inR.data(), outL.data(), outR.data(), frames);
        benchmark::DoNotOptimize(outL.data());
        benchmark::DoNotOptimize(outR.data());
        benchmark::ClobberMemory();
    }
    state.counters["per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * frames,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * frames);
    bench::FreeBenchEngine(engine);
    SelectBlockPath(Avx2PathAvailable() ? kAvx2Path : kBaselinePath);
}

BENCHMARK(BM_BlockProcess)
    ->ArgNames({"preset", "block", "path"})
    ->ArgsProduct({{1, 30, 0}, {16, 64, 512}, {kBaselinePath, kAvx2Path}});

}  // namespace

BENCHMARK_MAIN();
