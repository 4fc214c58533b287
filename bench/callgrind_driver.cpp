// Renders blocks of 512 stereo frames at 44100 Hz through the block process,
// for counting instructions under callgrind (see callgrind.sh):
//   nimbo-callgrind-driver [plate|longest] [blocks]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "bench/bench_records.h"
#include "engine/block_process.h"

int main(int argc, char** argv) {
    const int frames = 512;
    bool longest = argc > 1 && std::strcmp(argv[1], "longest") == 0;
    int blocks = argc > 2 ? std::atoi(argv[2]) : 2000;
    if (blocks < 1) blocks = 1;
    Engine* engine = bench::NewBenchEngine(longest ? bench::LongestDelaysRecord() : bench::PlateRecord());
    if (!engine) return 1;
    std::vector<float> inL(frames), inR(frames), outL(frames), outR(frames);
    unsigned seed = 1;
    for (int j = 0; j < frames; ++j) {
        seed = seed * 1664525u + 1013904223u;
        inL[j] = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
        inR[j] = -inL[j];
    }
    double sum = 0.0;
    for (int b = 0; b < blocks; ++b) {
        ProcessReplace(&engine, inL.data(), inR.data(), outL.data(), outR.data(), frames);
        sum += outL[b % frames] + outR[(b * 7) % frames];
    }
    std::printf("frames %lld checksum %g\n", static_cast<long long>(blocks) * frames, sum);
    bench::FreeBenchEngine(engine);
    return 0;
}
