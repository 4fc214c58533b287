// Renders stereo blocks through the block process, for counting instructions
// under callgrind (see callgrind.sh) or timing the whole process:
//   nimbo-callgrind-driver [--preset N|plate|longest] [--block FRAMES]
//                          [--rate HZ] [--instances N] [--frames N]
//                          [--path baseline|avx2] [--channels together|apart]
//                          [--input noise|silence|tail|after]
// N is a factory preset number (1 to 73). --path picks the code path (the
// default is the one the processor check chooses); a path this build or
// processor lacks ends the driver with status 3. Each instance is its own Engine,
// all played in turn block by block. The first blocks (the ramp after the
// record is set, the lines' first fill) run through ProcessAccumulate, so a
// count restricted to ProcessReplace sees the steady state only.
// --input says what is timed: noise (the default); silence from a cleared
// reverb (the warm-up silent too); the decaying tail (noise in the warm-up,
// then silence from the first timed block); silence long after sound (noise
// in the warm-up, then a minute of silence before the timed blocks).
// Built again as nimbo-stage-cycles (NIMBO_STAGE_CYCLES), it also prints the
// time-stamp-counter ticks of each stage per frame (bench/stage_cycles.h).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "bench/bench_records.h"
#include "engine/block_path.h"
#include "instance/block_protocol.h"
#ifdef NIMBO_STAGE_CYCLES
#include "bench/stage_cycles.h"
#endif

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: nimbo-callgrind-driver [--preset N|plate|longest] [--block FRAMES] [--rate HZ]"
                 " [--instances N] [--frames N] [--path baseline|avx2] [--channels together|apart]"
                 " [--input noise|silence|tail|after]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const char* preset = "plate";
    const char* path = nullptr;
    const char* channels = "together";
    const char* input = "noise";
    long block = 512, rate = 44100, instances = 1, frames = 1 << 20;
    for (int i = 1; i + 1 < argc; i += 2) {
        const char* value = argv[i + 1];
        if (!std::strcmp(argv[i], "--preset")) preset = value;
        else if (!std::strcmp(argv[i], "--block")) block = std::atol(value);
        else if (!std::strcmp(argv[i], "--rate")) rate = std::atol(value);
        else if (!std::strcmp(argv[i], "--instances")) instances = std::atol(value);
        else if (!std::strcmp(argv[i], "--frames")) frames = std::atol(value);
        else if (!std::strcmp(argv[i], "--path")) path = value;
        else if (!std::strcmp(argv[i], "--channels")) channels = value;
        else if (!std::strcmp(argv[i], "--input")) input = value;
        else return Usage();
    }
    if (argc % 2 == 0 || block < 1 || block > (1 << 20) || rate <= 11000 || rate > 1000000 || instances < 1 ||
        instances > 256 || frames < 1)
        return Usage();
    // apart: the left channel processed in place and the right one not, so
    // that the block process runs one channel after the other.
    const bool apart = !std::strcmp(channels, "apart");
    if (!apart && std::strcmp(channels, "together")) return Usage();
    const bool silentWarmUp = !std::strcmp(input, "silence");
    const bool silentTimed = silentWarmUp || !std::strcmp(input, "tail") || !std::strcmp(input, "after");
    const bool longSilence = !std::strcmp(input, "after");
    if (!silentTimed && std::strcmp(input, "noise")) return Usage();

    if (path) {
        int wanted = !std::strcmp(path, "avx2") ? kAvx2Path : !std::strcmp(path, "baseline") ? kBaselinePath : -1;
        if (wanted < 0) return Usage();
        if (!SelectBlockPath(wanted)) return 3;
    }

    PresetRecord record;
    if (!std::strcmp(preset, "plate")) {
        record = bench::PlateRecord();
    } else if (!std::strcmp(preset, "longest")) {
        record = bench::LongestDelaysRecord();
    } else {
        int number = std::atoi(preset);
        if (number < 1 || number > kFactoryPresetCount) return Usage();
        record = bench::FactoryRecord(number);
    }

    std::vector<Engine*> engines;
    for (long k = 0; k < instances; ++k) {
        Engine* engine = bench::NewBenchEngine(record, static_cast<float>(rate));
        if (!engine) return 1;
        engines.push_back(engine);
    }
    const int32_t n = static_cast<int32_t>(block);
    std::vector<float> inL(n), inR(n), outL(n), outR(n), inPlaceL(n), silent(n, 0.0f);
    unsigned seed = 1;
    for (int32_t j = 0; j < n; ++j) {
        seed = seed * 1664525u + 1013904223u;
        inL[j] = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
        inR[j] = -inL[j];
    }
    // Warm-up: a quarter of a second, at least one block; then the minute of
    // silence of --input after.
    const float* warmL = silentWarmUp ? silent.data() : inL.data();
    const float* warmR = silentWarmUp ? silent.data() : inR.data();
    for (long done = 0; done == 0 || done < rate / 4; done += n)
        for (Engine*& engine : engines) ProcessAccumulate(&engine, warmL, warmR, outL.data(), outR.data(), n);
    for (long done = 0; longSilence && done < rate * 60; done += n)
        for (Engine*& engine : engines)
            ProcessReplace(&engine, silent.data(), silent.data(), outL.data(), outR.data(), n);
    if (silentTimed) {
        inL = silent;
        inR = silent;
    }

    const long blocks = (frames + n - 1) / n;
    double sum = 0.0;
#ifdef NIMBO_STAGE_CYCLES
    bench::StartStageCycles();
#endif
    for (long b = 0; b < blocks; ++b) {
        for (Engine*& engine : engines) {
            if (apart) {
                inPlaceL = inL;
                ProcessReplace(&engine, inPlaceL.data(), inR.data(), inPlaceL.data(), outR.data(), n);
            } else {
                ProcessReplace(&engine, inL.data(), inR.data(), outL.data(), outR.data(), n);
            }
        }
        if (apart) outL = inPlaceL;
        sum += outL[b % n] + outR[(b * 7) % n];
    }
#ifdef NIMBO_STAGE_CYCLES
    bench::StopStageCycles();
#endif
    std::printf("frames %lld checksum %g\n", static_cast<long long>(blocks) * n * instances, sum);
#ifdef NIMBO_STAGE_CYCLES
    bench::PrintStageCycles(static_cast<long long>(blocks) * n * instances);
#endif
    for (Engine* engine : engines) bench::FreeBenchEngine(engine);
    return 0;
}
