// Every factory preset, rendered through the real block process, decays to
// silence; the family bases form a ladder of decay times from the plates up
// to "R1 Cavern 1".
#include <gtest/gtest.h>
#include <cmath>
#include "bank/factory_bank.h"
#include "tests/bank/bank_test_env.h"
#include "tools/rt60/impulse_decay.h"

namespace {

const float kRate = 22050.0f;
const int kSeconds = 24;

}  // namespace

TEST(FactoryDecay, EveryPresetDecaysToSilence) {
    ForgetRememberedFiles();
    for (int preset = 1; preset <= kFactoryPresetCount; ++preset) {
        PresetRecord record;
        BuildFactoryRecord(FactoryEntry(preset), &record);
        SCOPED_TRACE(record.name);
        ImpulseResponse response = RenderImpulse(record, kRate, static_cast<int>(kRate) * kSeconds);
        ASSERT_FALSE(response.left.empty());
        for (const std::vector<float>* channel : {&response.left, &response.right}) {
            for (float sample : *channel) ASSERT_TRUE(std::isfinite(sample));
            int window = static_cast<int>(kRate) * 2;
            int n = static_cast<int>(channel->size());
            double first = Energy(*channel, 0, window);
            double last = Energy(*channel, n - window, n);
            EXPECT_GT(first, 1e-6);
            EXPECT_LT(last, first * 1e-6) << "less than 60 dB down after " << kSeconds << " s";
        }
        EXPECT_GT(DecayTime(response.left, kRate), 0.3);
    }
}

// The ladder is voiced at the usual 44100 Hz: the loop filters' coefficients
// act per sample, so the decay times shift a little with the rate.
TEST(FactoryDecay, FamilyBasesFormALadderUpToTheCavern) {
    ForgetRememberedFiles();
    const float rate = 44100.0f;
    double previousBase = 0;
    for (int preset = 1; preset <= kFactoryPresetCount; preset += 6) {
        PresetRecord record;
        BuildFactoryRecord(FactoryEntry(preset), &record);
        SCOPED_TRACE(record.name);
        ImpulseResponse response = RenderImpulse(record, rate, static_cast<int>(rate) * kSeconds);
        double rt60 = DecayTime(response.left, rate);
        double step = preset == kFactoryPresetCount ? 1.0 : 1.03;
        EXPECT_GT(rt60, previousBase * step) << "RT60 " << rt60 << " s after " << previousBase << " s";
        previousBase = rt60;
    }
}
