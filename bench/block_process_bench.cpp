// Time of the block process per stereo frame (Google Benchmark): replacing,
// 44100 Hz, for a few factory presets, block sizes, both code paths and four
// inputs. Arguments of each case: preset number (0: every delay at its
// longest), frames per block, path (0 baseline, 1 AVX2; skipped where the
// processor lacks it), input:
//   0 noise;
//   1 silence, from a cleared reverb;
//   2 decaying tails: a quarter of a second of noise every eight seconds,
//     silence in between (the tail decays to the silence of the denormal
//     guard in about three seconds);
//   3 silence long after sound: a minute of silence after noise before the
//     timed blocks.
// For any other preset, rate or instance count, time the whole
// nimbo-callgrind-driver process instead. With NIMBO_BENCH_HOST_THREAD=1 a
// second thread sleeps beside the benchmark, as every host has one: the C
// library's locks skip their atomic operations in a process of one thread.
#include <benchmark/benchmark.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>
#include "bench/bench_records.h"
#include "engine/block_path.h"
#include "instance/block_protocol.h"

namespace {

enum Input { kNoise, kSilence, kTails, kAfterSound };

void BM_BlockProcess(benchmark::State& state) {
    const int preset = static_cast<int>(state.range(0));
    const int frames = static_cast<int>(state.range(1));
    const int path = static_cast<int>(state.range(2));
    const int input = static_cast<int>(state.range(3));
    if (!SelectBlockPath(path)) {
        state.SkipWithError("path not available on this processor");
        return;
    }
    Engine* engine = bench::NewBenchEngine(preset == 0 ? bench::LongestDelaysRecord() : bench::FactoryRecord(preset));
    std::mt19937 random(1);
    std::uniform_real_distribution<float> sample(-0.5f, 0.5f);
    std::vector<float> inL(frames), inR(frames), silent(frames, 0.0f), outL(frames), outR(frames);
    for (int j = 0; j < frames; ++j) {
        inL[j] = sample(random);
        inR[j] = sample(random);
    }
    const int rate = 44100;
    if (input == kAfterSound) {
        for (int done = 0; done < rate / 4; done += frames)
            ProcessReplace(&engine, inL.data(), inR.data(), outL.data(), outR.data(), frames);
        for (int done = 0; done < 60 * rate; done += frames)
            ProcessReplace(&engine, silent.data(), silent.data(), outL.data(), outR.data(), frames);
    }
    // The blocks of one cycle of the tails: noise in the first ones.
    const int cycle = 8 * rate / frames, burst = (rate / 4 + frames - 1) / frames;
    const bool noisy = input == kNoise;
    int block = 0;
    for (auto _ : state) {
        const bool sound = noisy || (input == kTails && block < burst);
        if (++block == cycle) block = 0;
        ProcessReplace(&engine, sound ? inL.data() : silent.data(), sound ? inR.data() : silent.data(), outL.data(),
                       outR.data(), frames);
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
    ->ArgNames({"preset", "block", "path", "input"})
    ->ArgsProduct({{1, 30, 0}, {16, 64, 512}, {kBaselinePath, kAvx2Path}, {kNoise, kSilence, kTails, kAfterSound}});

}  // namespace

int main(int argc, char** argv) {
    const char* hostThread = std::getenv("NIMBO_BENCH_HOST_THREAD");
    std::atomic<bool> done{false};
    std::thread sleeper;
    if (hostThread && !std::strcmp(hostThread, "1"))
        sleeper = std::thread([&done] {
            while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    done = true;
    if (sleeper.joinable()) sleeper.join();
    return 0;
}
