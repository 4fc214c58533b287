// nimbo-rt60: prints the decay time (RT60, from the Schroeder integral of the
// impulse response through the real block process, dry path off) of every
// factory preset, left and right, at 44100 Hz, with the listening checks: the
// echo density of the 90-100 ms window after the first arrival, the largest
// fall of the density over the first 80 ms, and the correlation of the two
// tails. The renderer's gallery gives the same figures.
// Usage: nimbo-rt60 [first [last]]
#include <cstdio>
#include <cstdlib>
#include "bank/factory_bank.h"
#include "tools/rt60/impulse_decay.h"
#include "tools/rt60/listening_checks.h"

int main(int argc, char** argv) {
    int first = argc > 1 ? std::atoi(argv[1]) : 1;
    int last = argc > 2 ? std::atoi(argv[2]) : kFactoryPresetCount;
    const int rate = 44100;
    const int samples = rate * 45;  // the longest presets fall 60 dB in about 13 s
    std::printf("%-4s %-24s %8s %8s %9s %9s %8s %8s %6s  %s\n", "#", "preset", "RT60 L", "RT60 R", "density L",
                "density R", "fall L", "fall R", "corr", "flags");
    for (int preset = first; preset <= last && preset <= kFactoryPresetCount; ++preset) {
        if (preset < 1) continue;
        PresetRecord record;
        BuildFactoryRecord(FactoryEntry(preset), &record);
        ImpulseResponse response = RenderReverbAlone(record, static_cast<float>(rate), samples);
        if (response.left.empty()) {
            std::fprintf(stderr, "no engine\n");
            return 1;
        }
        EchoDensity left = MeasureEchoDensity(response.left, rate), right = MeasureEchoDensity(response.right, rate);
        double correlation = TailCorrelation(response.left, response.right, rate);
        std::printf("%-4d %-24s %7.2fs %7.2fs %9.2f %9.2f %8.2f %8.2f %6.2f  %s\n", preset, record.name,
                    DecayTime(response.left, static_cast<float>(rate)),
                    DecayTime(response.right, static_cast<float>(rate)), left.profile[kDensityWindows - 1],
                    right.profile[kDensityWindows - 1], left.largestFall, right.largestFall, correlation,
                    ListeningFlags(left, right, correlation).c_str());
    }
    return 0;
}
