// nimbo-rt60: prints the decay time (RT60, from the Schroeder integral of the
// impulse response through the real block process, dry path off) of every
// factory preset, left and right, at 44100 Hz; the renderer's gallery gives
// the same figures. Usage: nimbo-rt60 [first [last]]
#include <cstdio>
#include <cstdlib>
#include "bank/factory_bank.h"
#include "tools/rt60/impulse_decay.h"

int main(int argc, char** argv) {
    int first = argc > 1 ? std::atoi(argv[1]) : 1;
    int last = argc > 2 ? std::atoi(argv[2]) : kFactoryPresetCount;
    const float rate = 44100.0f;
    const int samples = static_cast<int>(rate * 45);  // the longest presets fall 60 dB in about 16 s
    std::printf("%-4s %-24s %9s %9s\n", "#", "preset", "RT60 L", "RT60 R");
    for (int preset = first; preset <= last && preset <= kFactoryPresetCount; ++preset) {
        if (preset < 1) continue;
        PresetRecord record;
        BuildFactoryRecord(FactoryEntry(preset), &record);
        record.left.dryLevel = record.right.dryLevel = 0.0f;  // the reverb alone: the direct sound is no decay
        ImpulseResponse response = RenderImpulse(record, rate, samples);
        if (response.left.empty()) {
            std::fprintf(stderr, "no engine\n");
            return 1;
        }
        std::printf("%-4d %-24s %8.2fs %8.2fs\n", preset, record.name, DecayTime(response.left, rate),
                    DecayTime(response.right, rate));
    }
    return 0;
}
