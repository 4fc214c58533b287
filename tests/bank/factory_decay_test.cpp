// Every factory preset, rendered through the real block process, decays to
// silence; the family bases form a ladder of decay times from the plates up
// to the Ultimas, each variant near its base, and the presets pass the
// listening checks (echo density, tail correlation).
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "bank/factory_bank.h"
#include "tests/bank/bank_test_env.h"
#include "tools/rt60/impulse_decay.h"
#include "tools/rt60/listening_checks.h"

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

// Measured as nimbo-rt60 and the gallery measure it: the reverb alone at the
// usual 44100 Hz (the loop filters act per sample, so the times shift a little
// with the rate), the same fit. The twelve family bases rise from the plates
// to "R1 Ultima 2", each at least 8 % above the one below; "R1 Cavern 1" is a
// colour of its own and stands apart. The variants are tone variants, each
// within 20 % of its base. Every preset passes the listening checks but one
// whose values are all given: "R1 Large Hall 2 anvil" (the given hall with
// the darkest loops) keeps a tail correlation of about 0.43.
TEST(FactoryDecay, BasesFormALadderVariantsStayNearAndEveryPresetSoundsWide) {
    ForgetRememberedFiles();
    const int rate = 44100;
    const int kGivenAndFlagged = 60;
    double previous[2] = {0, 0}, base[2] = {0, 0};
    for (int preset = 1; preset <= kFactoryPresetCount; ++preset) {
        PresetRecord record;
        BuildFactoryRecord(FactoryEntry(preset), &record);
        SCOPED_TRACE(record.name);
        ImpulseResponse response = RenderReverbAlone(record, static_cast<float>(rate), rate * kSeconds);
        ASSERT_FALSE(response.left.empty());
        EchoDensity left = MeasureEchoDensity(response.left, rate), right = MeasureEchoDensity(response.right, rate);
        std::string flags = ListeningFlags(left, right, TailCorrelation(response.left, response.right, rate));
        EXPECT_EQ(flags, preset == kGivenAndFlagged ? "correlation" : "");
        if (preset == kFactoryPresetCount) break;  // the cavern stands apart from the ladder
        bool isBase = (preset - 1) % 6 == 0;
        for (int side = 0; side < 2; ++side) {
            double rt60 = DecayTime(side ? response.right : response.left, static_cast<float>(rate));
            if (isBase) {
                EXPECT_GE(rt60, previous[side] * 1.08)
                    << (side ? "right" : "left") << " RT60 " << rt60 << " s after " << previous[side] << " s";
                base[side] = previous[side] = rt60;
            } else {
                EXPECT_NEAR(rt60, base[side], 0.2 * base[side]) << (side ? "right" : "left");
            }
        }
    }
}
