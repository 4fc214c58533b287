// Cost of the block process: stereo, 44100 Hz, blocks of 512, replacing.
#include <benchmark/benchmark.h>
#include <random>
#include <vector>
#include "bench/bench_records.h"
#include "engine/block_process.h"

namespace {

void RunBlocks(benchmark::State& state, const PresetRecord& record) {
    const int frames = 512;
    Engine* engine = bench::NewBenchEngine(record);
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
}

void BM_PlateRecord(benchmark::State& state) { RunBlocks(state, bench::PlateRecord()); }
void BM_LongestDelays(benchmark::State& state) { RunBlocks(state, bench::LongestDelaysRecord()); }

BENCHMARK(BM_PlateRecord);
BENCHMARK(BM_LongestDelays);

}  // namespace

BENCHMARK_MAIN();
