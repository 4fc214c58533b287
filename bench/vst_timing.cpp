// Times processReplacing of a built plug-in library as a host calls it: the
// library loaded through main by the small host, "R1 PLATE 1" given as the
// chunk, stereo, replacing. Built for every target, so the Linux library and
// the Windows DLLs (under Wine) are timed by the same code:
//   nimbo-vst-timing [--plugin PATH] [--rate HZ] [--blocks 16,64,512]
//                    [--passes N] [--seconds S] [--input noise|silence|both]
// Each block size gets its own effect: one second of warm-up, then N passes
// (5 by default) of S seconds of audio (60 by default); the fastest pass
// counts. The noise is white noise at about -20 dBFS (bench/bench_signal.h).
// Prints one line per input and block size:
//   <input> <block> <ns per stereo frame>
// The plug-in is the one beside the program unless --plugin (or NIMBO_PLUGIN)
// names another. Run it on one pinned core, or through
// bench/dll-vs-library.sh for the three libraries side by side.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "bench/bench_records.h"
#include "bench/bench_signal.h"
#include "host/plugin_host.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: nimbo-vst-timing [--plugin PATH] [--rate HZ] [--blocks 16,64,512] [--passes N]"
                 " [--seconds S] [--input noise|silence|both]\n");
    return 2;
}

// The input is a loop of this many frames, read a block at a time.
const int kInputFrames = 8192;

struct Options {
    std::string plugin;
    long rate = 48000;
    std::vector<int> blocks = {16, 64, 512};
    int passes = 5;
    double seconds = 60.0;
    bool noise = true, silence = false;
};

int ParseBlocks(const char* text, std::vector<int>* blocks) {
    blocks->clear();
    while (*text) {
        char* end = nullptr;
        const long block = std::strtol(text, &end, 10);
        if (end == text || block < 1 || block > kInputFrames) return 0;
        blocks->push_back(static_cast<int>(block));
        text = *end == ',' ? end + 1 : end;
        if (*end && *end != ',') return 0;
    }
    return !blocks->empty();
}

int ParseOptions(int argc, char** argv, Options* options) {
    if (argc % 2 == 0) return 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const char* value = argv[i + 1];
        if (!std::strcmp(argv[i], "--plugin")) {
            options->plugin = value;
        } else if (!std::strcmp(argv[i], "--rate")) {
            options->rate = std::atol(value);
            if (options->rate <= 11000 || options->rate > 768000) return 0;
        } else if (!std::strcmp(argv[i], "--blocks")) {
            if (!ParseBlocks(value, &options->blocks)) return 0;
        } else if (!std::strcmp(argv[i], "--passes")) {
            options->passes = std::atoi(value);
            if (options->passes < 1 || options->passes > 1000) return 0;
        } else if (!std::strcmp(argv[i], "--seconds")) {
            options->seconds = std::atof(value);
            if (!(options->seconds >= 0.01 && options->seconds <= 3600.0)) return 0;
        } else if (!std::strcmp(argv[i], "--input")) {
            options->noise = !std::strcmp(value, "noise") || !std::strcmp(value, "both");
            options->silence = !std::strcmp(value, "silence") || !std::strcmp(value, "both");
            if (!options->noise && !options->silence) return 0;
        } else {
            return 0;
        }
    }
    return 1;
}

// Renders `frames` frames (rounded up to whole blocks) through the effect,
// reading the input loop from `*position` on.
void Render(AEffect* effect, const std::vector<float>& inL, const std::vector<float>& inR, std::vector<float>* outL,
            std::vector<float>* outR, int block, long long frames, int* position) {
    float* outputs[2] = {outL->data(), outR->data()};
    for (long long done = 0; done < frames; done += block) {
        float* inputs[2] = {const_cast<float*>(inL.data()) + *position, const_cast<float*>(inR.data()) + *position};
        effect->processReplacing(effect, inputs, outputs, block);
        *position += block;
        if (*position + block > kInputFrames) *position = 0;
    }
}

// The fastest pass in ns per stereo frame; -1 when the effect cannot be made.
double TimeBlock(const PluginLibrary& library, const Options& options, bool silent, int block) {
    AEffect* effect = library.entry(TestHostCallback);
    if (!effect) return -1.0;
    StartEffectWithRecord(effect, static_cast<float>(options.rate), block, bench::PlateRecord());
    std::vector<float> inL(kInputFrames, 0.0f), inR(kInputFrames, 0.0f), outL(block), outR(block);
    if (!silent) bench::FillNoise(inL.data(), inR.data(), kInputFrames);
    int position = 0;
    Render(effect, inL, inR, &outL, &outR, block, options.rate, &position);
    const long long passFrames = static_cast<long long>(options.seconds * static_cast<double>(options.rate));
    const long long blocks = (passFrames + block - 1) / block;
    double best = -1.0;
    float sum = 0.0f;
    for (int pass = 0; pass < options.passes; ++pass) {
        const auto start = std::chrono::steady_clock::now();
        Render(effect, inL, inR, &outL, &outR, block, blocks * block, &position);
        const auto stop = std::chrono::steady_clock::now();
        const double ns = std::chrono::duration<double, std::nano>(stop - start).count() /
                          static_cast<double>(blocks * block);
        if (best < 0.0 || ns < best) best = ns;
        sum += outL[0] + outR[block - 1];
    }
    if (sum != sum) std::fprintf(stderr, "nimbo-vst-timing: the output is not finite\n");
    Dispatch(effect, effMainsChanged, 0, 0);
    Dispatch(effect, effClose);
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, &options)) return Usage();
    if (options.plugin.empty()) options.plugin = DefaultPluginPath();
    PluginLibrary library;
    if (!OpenPluginLibrary(options.plugin, &library)) {
        std::fprintf(stderr, "nimbo-vst-timing: cannot load %s: %s\n", options.plugin.c_str(),
                     PluginLoadError().c_str());
        return 1;
    }
    int status = 0;
    for (int silent = 0; silent < 2; ++silent) {
        if (silent ? !options.silence : !options.noise) continue;
        for (int block : options.blocks) {
            const double ns = TimeBlock(library, options, silent != 0, block);
            if (ns < 0.0) {
                std::fprintf(stderr, "nimbo-vst-timing: the plug-in made no effect\n");
                status = 1;
                continue;
            }
            std::printf("%s %d %.3f\n", silent ? "silence" : "noise", block, ns);
            std::fflush(stdout);
        }
    }
    ClosePluginLibrary(&library);
    return status;
}
