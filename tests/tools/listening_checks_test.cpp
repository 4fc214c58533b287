// The listening checks of the factory gallery on responses made to order:
// echoes that build up, a flutter, echoes that thin out; tails that are one,
// two independent ones, two that share only their lowest frequencies or only
// the ringing of their first arrival.
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include <vector>
#include "tools/rt60/echo_density.h"
#include "tools/rt60/listening_checks.h"
#include "tools/rt60/tail_correlation.h"

namespace {

const int kRate = 44100;

// Decaying Gaussian noise (60 dB in `rt60` seconds) from `from` seconds on.
std::vector<float> NoiseTail(unsigned seed, double rt60, double from = 0.0, double seconds = 3.0) {
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<float> response(static_cast<size_t>(seconds * kRate), 0.0f);
    for (size_t i = static_cast<size_t>(from * kRate); i < response.size(); ++i)
        response[i] = static_cast<float>(noise(random) * std::pow(10.0, -3.0 * i / kRate / rt60));
    return response;
}

// A first arrival at 40 ms, then echoes of Gaussian amplitude whose number per
// second grows as the square of the time (as in a room) up to `limit` per
// second, or, with `period` > 0, one echo every `period` seconds instead.
std::vector<float> Echoes(double limit, double period) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::normal_distribution<double> amplitude(0.0, 1.0);
    std::vector<float> response(kRate / 2, 0.0f);
    const int start = kRate / 25;
    response[start] = 1.0f;
    for (int i = start + 1; i < static_cast<int>(response.size()); ++i) {
        double t = double(i - start) / kRate, level = 0.5 * std::pow(10.0, -3.0 * t / 1.5);
        bool echo = period > 0 ? std::fmod(t, period) < 1.0 / kRate
                               : unit(random) < std::fmin(limit, 4e6 * t * t) / kRate;
        if (echo) response[i] = static_cast<float>(level * (period > 0 ? 1.0 : amplitude(random)));
    }
    return response;
}

}  // namespace

TEST(ListeningChecks, EchoDensityRisesForARoomAndFlagsFlutterAndThinning) {
    std::vector<float> thinning = Echoes(40000, 0);
    for (int i = kRate / 25 + kRate / 20; i < static_cast<int>(thinning.size()); ++i)  // from 50 ms: every 8th echo
        if (i % 8) thinning[i] = 0.0f;
    struct Case {
        const char* what;
        std::vector<float> response;
        bool flagged;
    } cases[] = {
        {"echoes building up as in a room", Echoes(40000, 0), false},
        {"one echo every 7 ms", Echoes(0, 0.007), true},
        {"dense, then thinning out at 50 ms", thinning, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EchoDensity density = MeasureEchoDensity(c.response, kRate);
        EXPECT_EQ(DensityFlagged(density) == 1, c.flagged)
            << "fall " << density.largestFall << ", last window " << density.profile[kDensityWindows - 1];
        EXPECT_GE(density.profile[0], 0.0);
    }
    EchoDensity room = MeasureEchoDensity(Echoes(40000, 0), kRate);
    EXPECT_NEAR(room.profile[kDensityWindows - 1], 1.0, 0.2) << "a dense tail is near 1";
    EXPECT_LT(room.profile[0], 0.3) << "the first arrival alone is sparse";
}

TEST(ListeningChecks, TailCorrelationSeparatesOneTailFromTwo) {
    std::vector<float> left = NoiseTail(1, 1.0), right = NoiseTail(2, 1.0);
    // The same two tails with a strong common component at 0 Hz, as every
    // comb loop of both channels has.
    std::vector<float> leftLow = left, rightLow = right;
    for (size_t i = 0; i < left.size(); ++i) {
        float common = static_cast<float>(3.0 * std::pow(10.0, -3.0 * i / kRate / 1.0));
        leftLow[i] += common, rightLow[i] += common;
    }
    // The same two tails after a loud first arrival that rings alike on both
    // sides for its first tens of milliseconds, as through the diffusers.
    std::vector<float> leftRing = left, rightRing = right, ring = NoiseTail(3, 0.06);
    for (size_t i = 0; i < left.size(); ++i) leftRing[i] += 20 * ring[i], rightRing[i] += 20 * ring[i];
    std::vector<float> endless(left.size(), 0.5f);
    struct Case {
        const char* what;
        const std::vector<float>& left;
        const std::vector<float>& right;
        double low, high;
    } cases[] = {
        {"one tail on both sides", left, left, 0.99, 1.0},
        {"two independent tails", left, right, -0.1, 0.1},
        {"two tails sharing their 0 Hz component", leftLow, rightLow, -0.1, 0.1},
        {"two tails after a first arrival ringing alike", leftRing, rightRing, -0.1, 0.1},
        {"a response that never decays", endless, endless, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double correlation = TailCorrelation(c.left, c.right, kRate);
        EXPECT_GE(correlation, c.low);
        EXPECT_LE(correlation, c.high);
    }
    EXPECT_TRUE(ListeningFlags(EchoDensity{}, EchoDensity{}, 0.0) == "density");  // nothing at all is no build-up
}
