// nimbo-voicing-search: finds the comb feedbacks that give a factory family
// base a wanted decay time, measured as nimbo-rt60 measures it (the reverb
// alone at 44100 Hz).
//
// Every comb's feedback is g = 10^(-3 L / T) for its delay L: 60 dB in T
// seconds at 0 Hz, rounded to four places and kept within 0.323..0.95. The
// second-tier combs share the family's time T, the first-tier combs (REF 1
// to 3) a shorter one, Te. The search keeps the entry's own Te / T ratio and
// bisects T until the left channel's RT60 meets the target, then prints the
// feedbacks to write into the table and the decay times of the whole family
// with them.
//
// Usage: nimbo-voicing-search BASE_PRESET TARGET_SECONDS
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include "bank/factory_bank.h"
#include "tools/rt60/impulse_decay.h"

namespace {

const float kRate = 44100.0f;
const int kSamples = static_cast<int>(kRate * 45);

float Feedback(float delay, double seconds) {
    double g = std::pow(10.0, -3.0 * delay / seconds);
    g = std::round(g * 10000.0) / 10000.0;
    if (g < 0.323) g = 0.323;
    if (g > 0.95) g = 0.95;
    return static_cast<float>(g);
}

// The decay time at 0 Hz of the unclamped combs of [first, last).
double CombTime(const ChannelParams& p, int first, int last) {
    double sum = 0;
    int count = 0;
    for (int k = first; k < last; ++k) {
        float g = p.refFeedback[k];
        if (g <= 0.323f || g >= 0.95f) continue;
        sum += -3.0 * p.refDelay[k] / std::log10(g);
        ++count;
    }
    return count ? sum / count : 0;
}

void Voice(FactoryPresetEntry* entry, double late, double early) {
    for (int k = 0; k < 10; ++k) entry->params.refFeedback[k] = Feedback(entry->params.refDelay[k], k < 3 ? early : late);
}

void Measure(const FactoryPresetEntry& entry, double* left, double* right) {
    PresetRecord record;
    BuildFactoryRecord(&entry, &record);
    ImpulseResponse response = RenderReverbAlone(record, kRate, kSamples);
    *left = DecayTime(response.left, kRate);
    *right = DecayTime(response.right, kRate);
}

}  // namespace

int main(int argc, char** argv) {
    int base = argc > 2 ? std::atoi(argv[1]) : 0;
    double target = argc > 2 ? std::atof(argv[2]) : 0;
    if (base < 1 || base > kFactoryPresetCount - 1 || (base - 1) % 6 != 0 || !(target > 0.1 && target < 60)) {
        std::fprintf(stderr, "usage: nimbo-voicing-search BASE_PRESET(1, 7, ... 67) TARGET_SECONDS\n");
        return 2;
    }
    FactoryPresetEntry entry = *FactoryEntry(base);
    double late = CombTime(entry.params, 3, 10), early = CombTime(entry.params, 0, 3);
    double ratio = late > 0 ? early / late : 0.4;
    double low = 0.2, high = 40.0, left = 0, right = 0;
    for (int step = 0; step < 24; ++step) {
        double mid = 0.5 * (low + high);
        Voice(&entry, mid, mid * ratio);
        Measure(entry, &left, &right);
        (left < target ? low : high) = mid;
    }
    late = 0.5 * (low + high);
    Voice(&entry, late, late * ratio);
    Measure(entry, &left, &right);
    std::printf("%s: T %.3f s, Te %.3f s, RT60 L %.3f s, R %.3f s\nrefFeedback", entry.name, late, late * ratio, left,
                right);
    for (int k = 0; k < 10; ++k) std::printf(" %.4gf,", entry.params.refFeedback[k]);
    std::printf("\n");
    for (int variant = 1; variant < 6; ++variant) {
        FactoryPresetEntry other = *FactoryEntry(base + variant);
        for (int k = 0; k < 10; ++k) other.params.refFeedback[k] = entry.params.refFeedback[k];
        double l, r;
        Measure(other, &l, &r);
        std::printf("  %-24s RT60 L %.3f s (%+.1f %%), R %.3f s (%+.1f %%)\n", other.name, l, 100 * (l / left - 1), r,
                    100 * (r / right - 1));
    }
    return 0;
}
