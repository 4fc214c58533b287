// nimbo-voicing-search: finds the values of a factory family base that give
// it a wanted decay time, measured as nimbo-rt60 measures it (the reverb
// alone at 44100 Hz), and with --listen also diffusers and an early decay
// time under which the whole family passes the listening checks.
//
// Every comb's feedback is g = 10^(-3 L / T) for its delay L: 60 dB in T
// seconds at 0 Hz, rounded to four places and kept within 0.323..0.95. The
// second-tier combs share the family's time T, the first-tier combs (REF 1
// to 3) a shorter one, Te. Without --listen the search keeps the entry's own
// Te / T ratio and diffusers and bisects T until the left channel's RT60
// meets the target. With --listen N it also draws N sets of diffuser delays
// (5 ms up to the longest factory diffuser, or up to --longest-diffuser),
// diffuser gains (0.5 to 0.8) and Te / T ratios (0.2 to 0.6) from a fixed
// seed, fits T for each, and keeps the first whose whole family passes the
// checks with a margin, or else the one nearest to it. --keep-diffuser K
// leaves diffuser K (1 to 4) as the entry has it; --scale-delays also draws
// a factor of 0.55 to 1 for the second-tier delays (their ratios kept; REF 1
// and they clear of simple ratios). A feedback at an end of its factory span
// (0.323, 0.95) stays where it is. It prints the values to write into the
// table and the figures of the whole family with them.
//
// Usage: nimbo-voicing-search BASE_PRESET TARGET_SECONDS [--listen N] [--keep-diffuser K] [--scale-delays]
//        [--longest-diffuser SECONDS]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include "bank/factory_bank.h"
#include "tools/rt60/impulse_decay.h"
#include "tools/rt60/listening_checks.h"

namespace {

const int kRate = 44100;
const int kSamples = kRate * 24;

struct Voicing {
    double lateTime;    // T, seconds
    double earlyRatio;  // Te / T
    double delayScale;  // of the entry's second-tier delays
    float diffuseDelay[4], diffuseGain[4];
};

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

// A feedback at an end of the factory span stays where it is: the table
// reaches both ends somewhere.
bool AtSpanEnd(float feedback) { return feedback == 0.323f || feedback == 0.95f; }

void Apply(const Voicing& v, FactoryPresetEntry* entry) {
    ChannelParams& p = entry->params;
    for (int k = 3; k < 10; ++k)
        p.refDelay[k] = static_cast<float>(std::round(p.refDelay[k] * v.delayScale * 1e5) / 1e5);
    for (int k = 0; k < 10; ++k)
        if (!AtSpanEnd(p.refFeedback[k]))
            p.refFeedback[k] = Feedback(p.refDelay[k], k < 3 ? v.lateTime * v.earlyRatio : v.lateTime);
    for (int k = 0; k < 4; ++k) {
        p.diffuseDelay[k] = v.diffuseDelay[k];
        p.diffuseGain[k] = v.diffuseGain[k];
    }
}

struct Figures {
    double rt60[2];
    EchoDensity density[2];
    double correlation;
};

Figures Measure(int preset, const Voicing& v) {
    FactoryPresetEntry entry = *FactoryEntry(preset);
    Apply(v, &entry);
    PresetRecord record;
    BuildFactoryRecord(&entry, &record);
    ImpulseResponse response = RenderReverbAlone(record, kRate, kSamples);
    Figures f;
    f.rt60[0] = DecayTime(response.left, kRate);
    f.rt60[1] = DecayTime(response.right, kRate);
    f.density[0] = MeasureEchoDensity(response.left, kRate);
    f.density[1] = MeasureEchoDensity(response.right, kRate);
    f.correlation = TailCorrelation(response.left, response.right, kRate);
    return f;
}

// 1 when REF 1 and the second-tier combs keep clear of simple ratios p/q
// (q <= 4, within 1 %), which would make two combs share resonances.
int ClearOfSimpleRatios(int base, const Voicing& v) {
    FactoryPresetEntry entry = *FactoryEntry(base);
    Apply(v, &entry);
    const float* d = entry.params.refDelay;
    const int combs[] = {0, 3, 4, 5, 6, 7, 8, 9};
    for (int a : combs)
        for (int b : combs) {
            if (b <= a) continue;
            double ratio = std::fmax(d[a], d[b]) / std::fmin(d[a], d[b]);
            for (int q = 1; q <= 4; ++q)
                for (int n = q; n <= 10; ++n)
                    if (std::fabs(ratio - double(n) / q) / ratio <= 0.01) return 0;
        }
    return 1;
}

// Bisects T until the base's left RT60 meets the target.
void FitTime(int base, double target, Voicing* v) {
    double low = 0.2, high = 40.0;
    for (int step = 0; step < 20; ++step) {
        v->lateTime = 0.5 * (low + high);
        (Measure(base, *v).rt60[0] < target ? low : high) = v->lateTime;
    }
    v->lateTime = 0.5 * (low + high);
}

// How far the family is from passing every check with a margin (0 = passes
// with it): variants within 20 % of the base, density and correlation.
double Shortfall(const Figures family[6]) {
    double shortfall = 0;
    for (int variant = 0; variant < 6; ++variant) {
        const Figures& f = family[variant];
        for (int side = 0; side < 2; ++side) {
            double ratio = f.rt60[side] / family[0].rt60[side];
            shortfall += std::fmax(0.0, std::fabs(ratio - 1) - 0.17);
            shortfall += std::fmax(0.0, f.density[side].largestFall - 0.75 * kDensityFallAllowed);
            shortfall += std::fmax(0.0, 1.25 * kDensityFloor - f.density[side].profile[kDensityWindows - 1]);
        }
        shortfall += std::fmax(0.0, f.correlation - 0.85 * kTailCorrelationAllowed);
    }
    return shortfall;
}

void Report(int base, const Voicing& v, const Figures family[6]) {
    FactoryPresetEntry entry = *FactoryEntry(base);
    Apply(v, &entry);
    const ChannelParams& p = entry.params;
    std::printf("%s: T %.3f s, Te %.3f s\n  refDelay {", entry.name, v.lateTime, v.lateTime * v.earlyRatio);
    for (int k = 0; k < 10; ++k) std::printf("%.5gf%s", p.refDelay[k], k < 9 ? ", " : "}\n");
    std::printf("  refFeedback {");
    for (int k = 0; k < 10; ++k) std::printf("%.4gf%s", p.refFeedback[k], k < 9 ? ", " : "}\n");
    std::printf("  diffuseDelay {%.4gf, %.4gf, %.4gf, %.4gf}, diffuseGain {%.4gf, %.4gf, %.4gf, %.4gf}\n",
                p.diffuseDelay[0], p.diffuseDelay[1], p.diffuseDelay[2], p.diffuseDelay[3], p.diffuseGain[0],
                p.diffuseGain[1], p.diffuseGain[2], p.diffuseGain[3]);
    for (int variant = 0; variant < 6; ++variant) {
        const Figures& f = family[variant];
        std::printf("  %-24s RT60 L %6.3f s (%+5.1f %%) R %6.3f s (%+5.1f %%)  density %.2f %.2f  fall %.2f %.2f  "
                    "corr %.2f  %s\n",
                    FactoryEntry(base + variant)->name, f.rt60[0], 100 * (f.rt60[0] / family[0].rt60[0] - 1),
                    f.rt60[1], 100 * (f.rt60[1] / family[0].rt60[1] - 1), f.density[0].profile[kDensityWindows - 1],
                    f.density[1].profile[kDensityWindows - 1], f.density[0].largestFall, f.density[1].largestFall,
                    f.correlation, ListeningFlags(f.density[0], f.density[1], f.correlation).c_str());
    }
}

void MeasureFamily(int base, const Voicing& v, Figures family[6]) {
    for (int variant = 0; variant < 6; ++variant) family[variant] = Measure(base + variant, v);
}

}  // namespace

int main(int argc, char** argv) {
    int base = argc > 2 ? std::atoi(argv[1]) : 0;
    double target = argc > 2 ? std::atof(argv[2]) : 0;
    int tries = 0, keep = 0, scaleDelays = 0;
    double longestDiffuser = 0.06684;
    for (int i = 3; i < argc; ++i)
        if (!std::strcmp(argv[i], "--scale-delays")) scaleDelays = 1;
    for (int i = 3; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--listen")) tries = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--keep-diffuser")) keep = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--longest-diffuser")) longestDiffuser = std::atof(argv[i + 1]);
    }
    if (base < 1 || base > kFactoryPresetCount - 1 || (base - 1) % 6 != 0 || !(target > 0.1 && target < 30) ||
        tries < 0 || keep < 0 || keep > 4 || !(longestDiffuser >= 0.005 && longestDiffuser <= 0.06684)) {
        std::fprintf(stderr,
                     "usage: nimbo-voicing-search BASE_PRESET(1, 7, ... 67) TARGET_SECONDS [--listen N] "
                     "[--keep-diffuser K] [--scale-delays] [--longest-diffuser SECONDS]\n");
        return 2;
    }
    const ChannelParams& own = FactoryEntry(base)->params;
    Voicing best;
    double late = CombTime(own, 3, 10);
    best.earlyRatio = late > 0 ? CombTime(own, 0, 3) / late : 0.4;
    best.delayScale = 1.0;
    for (int k = 0; k < 4; ++k) {
        best.diffuseDelay[k] = own.diffuseDelay[k];
        best.diffuseGain[k] = own.diffuseGain[k];
    }
    FitTime(base, target, &best);
    Figures family[6], bestFamily[6];
    MeasureFamily(base, best, bestFamily);
    double bestShortfall = Shortfall(bestFamily);
    std::mt19937 random(static_cast<unsigned>(base));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int attempt = 0; attempt < tries && bestShortfall > 0; ++attempt) {
        Voicing v = best;
        v.earlyRatio = std::round((0.2 + 0.4 * unit(random)) * 100) / 100;
        v.delayScale = scaleDelays ? 0.55 + 0.45 * unit(random) : 1.0;
        for (int k = 0; k < 4; ++k) {
            double seconds = 0.005 + unit(random) * (longestDiffuser - 0.005);
            float delay = static_cast<float>(std::round(seconds * 1e4) / 1e4);
            float gain = static_cast<float>(std::round((0.5 + 0.3 * unit(random)) * 1e3) / 1e3);
            if (k + 1 == keep) continue;
            v.diffuseDelay[k] = delay;
            v.diffuseGain[k] = gain;
        }
        if (scaleDelays && !ClearOfSimpleRatios(base, v)) continue;
        FitTime(base, target, &v);
        MeasureFamily(base, v, family);
        double shortfall = Shortfall(family);
        if (shortfall < bestShortfall) {
            best = v, bestShortfall = shortfall;
            for (int i = 0; i < 6; ++i) bestFamily[i] = family[i];
            std::fprintf(stderr, "attempt %d: shortfall %.3f\n", attempt, shortfall);
        }
    }
    Report(base, best, bestFamily);
    return 0;
}
